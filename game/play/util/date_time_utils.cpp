/*
 * Runs daily gates and reward timers on texts in the stored settings. NextDay compares local
 * dates, while RewardTime, GetTimeReward and ResetTimeReward share a UTC start under one key. The
 * text is read again on each call, so the store is the only state. Keep gate keys and timer keys
 * apart: a date text is not a readable start, and RewardTime would overwrite it.
 */
#include "game/play/util/date_time_utils.hpp"

#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "game/play/foundation/prefs.hpp"
#include "host/platform/device_clock.hpp"

namespace Pelmora {
namespace {

Host::DeviceClock& Clock() {
    return Host::Engine::Get().Service<Host::DeviceClock>();
}

Host::LocalDateTime Today() {
    return Clock().Now().Date();
}

int64_t UtcNow() {
    return Clock().UtcSeconds();
}

std::optional<Host::LocalDateTime> ReadDate(const std::string& text) {
    auto parsed = Host::LocalDateTime::Parse(text);
    if (!parsed) return std::nullopt;
    return parsed->Date();
}

// The end of year 9999: later (or negative) starts are not ones this clock wrote.
constexpr int64_t kLastUtcSecond = 253'402'300'799;

std::optional<int64_t> ReadUtc(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that is not a digit, so the ptr check is what refuses a
    // text such as 12x; a number too large for 64 bits is refused through ec.
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > kLastUtcSecond)
        return std::nullopt;
    return value;
}

void StoreToday(std::string_view key) {
    Prefs().SetString(key, Today().DateText());
}

void StoreUtcNow(std::string_view key) {
    Prefs().SetString(key, std::to_string(UtcNow()));
}

int ClampToInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

} // namespace

void DateTimeUtils::NextDay(std::string_view key, const std::function<void()>& beginCallback,
                            const std::function<void()>& nextDayCallback) {
    std::string text = Prefs().GetString(key);
    if (text.empty()) {
        if (beginCallback) beginCallback();
        // Stored after the callback, so during the callback the key still reads as empty.
        StoreToday(key);
        return;
    }
    std::optional<Host::LocalDateTime> stored = ReadDate(text);
    if (!stored) {
        StoreToday(key);
        return;
    }
    // Skipped days are not made up for: with 2024-05-01 stored and 2024-05-04 today, the callback
    // runs once and the 4th is stored.
    if (Today() > *stored) {
        if (nextDayCallback) nextDayCallback();
        StoreToday(key);
    }
}

void DateTimeUtils::RewardTime(std::string_view key, int seconds,
                               const std::function<void()>& rewardCallback) {
    std::string text = Prefs().GetString(key);
    if (text.empty()) {
        StoreUtcNow(key);
        text = Prefs().GetString(key);
    }
    std::optional<int64_t> start = ReadUtc(text);
    if (!start) {
        StoreUtcNow(key);
        return;
    }
    // The comparison is strict. With a start of 1000 and 60 seconds, at 1060 GetTimeReward gives 0
    // and no reward runs; at 1061 it gives -1 and the reward runs.
    if (UtcNow() - seconds > *start && rewardCallback) rewardCallback();
}

int DateTimeUtils::GetTimeReward(std::string_view key, int seconds) {
    std::string text = Prefs().GetString(key);
    if (text.empty()) return -1;
    std::optional<int64_t> start = ReadUtc(text);
    // An unreadable start reports the full wait, matching the restart RewardTime would make;
    // nothing is written here.
    if (!start) return seconds;
    return ClampToInt(static_cast<int64_t>(seconds) - (UtcNow() - *start));
}

void DateTimeUtils::ResetTimeReward(std::string_view key) {
    if (!Prefs().GetString(key).empty()) StoreUtcNow(key);
}

} // namespace Pelmora
