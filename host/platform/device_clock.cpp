/*
 * Converts between calendar dates and second counts, reads and writes the fixed text forms, and
 * reads the system clocks. Conversions go through a day number counted from 1970-01-01, negative
 * before it. Parse returns only dates that pass IsValid, while ToSeconds relies on its caller for
 * that.
 */
#include "host/platform/device_clock.hpp"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace Host {
namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years start in March here, which puts the leap day last; January and February belong to the
    // year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and the
    // result is 0.
    y -= m <= 2;
    // Integer division rounds toward zero, so a negative year is shifted first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: day 1460 of an era gives 1459 / 365 = 3,
    // leaving doy 365, which is 29 February.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool Digits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // The digit check has to come first because from_chars would also accept a leading minus.
    std::from_chars(text.data() + at, text.data() + at + count, out);
    return true;
}

} // namespace

bool LocalDateTime::IsValid() const {
    // The month range must be tested before DaysInMonth, which uses the month as a table index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

int64_t LocalDateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(int64_t seconds) {
    // Rounds down to keep `rest` in 0..86399: -1 gives day -1 and rest 86399, which is 1969-12-31
    // 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string LocalDateTime::DateText() const {
    char buf[32];
    // Zero padding keeps each part in the columns where Parse looks for it.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string LocalDateTime::ToText() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    LocalDateTime t;
    // Letting just these two lengths through keeps the fixed indexes below in range.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (!Digits(text, 0, 4, t.year) || text[4] != '-' || !Digits(text, 5, 2, t.month) || text[7] != '-' ||
        !Digits(text, 8, 2, t.day))
        return std::nullopt;
    if (text.size() == 19 &&
        (text[10] != ' ' || !Digits(text, 11, 2, t.hour) || text[13] != ':' ||
         !Digits(text, 14, 2, t.minute) || text[16] != ':' || !Digits(text, 17, 2, t.second)))
        return std::nullopt;
    if (!t.IsValid()) return std::nullopt;
    return t;
}

LocalDateTime DeviceClock::SystemNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
    if (t.second > 59) t.second = 59; // a leap second reads as the last second of its minute
    return t;
}

int64_t DeviceClock::SystemUtcSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

} // namespace Host
