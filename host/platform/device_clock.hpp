#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/engine.hpp"

namespace Host {

// A date and time on the device's own (local) calendar, to the second. Arithmetic counts
// calendar seconds and knows no time zones, as the device's clock shows them.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    auto operator<=>(const LocalDateTime&) const = default;

    bool IsValid() const;
    LocalDateTime Date() const { return {year, month, day, 0, 0, 0}; } // the day's midnight
    // Seconds since 1970-01-01 00:00:00 on the same calendar.
    int64_t ToSeconds() const;
    static LocalDateTime FromSeconds(int64_t seconds);
    LocalDateTime AddSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }

    // "2024-05-01 13:45:07" and "2024-05-01": culture-independent texts for stored settings.
    std::string ToText() const;
    std::string DateText() const;
    // Either text form back; nullopt for anything else (or an impossible date).
    static std::optional<LocalDateTime> Parse(std::string_view text);
};

// The device's local date and time, and the UTC clock beside it. Tests and headless runs
// inject clocks of their own.
class DeviceClock final : public Subsystem {
public:
    explicit DeviceClock(Engine&) {}
    DeviceClock() = default;

    LocalDateTime Now() const { return source_ ? source_() : SystemNow(); }
    void Inject(std::function<LocalDateTime()> source) { source_ = std::move(source); }
    // Seconds since 1970-01-01 00:00:00 UTC: untouched by time zone and daylight-saving
    // changes, so spans measured on it hold across them.
    int64_t UtcSeconds() const { return utcSource_ ? utcSource_() : SystemUtcSeconds(); }
    void InjectUtc(std::function<int64_t()> source) { utcSource_ = std::move(source); }
    // Drops both injected clocks.
    void UseSystemClock() {
        source_ = nullptr;
        utcSource_ = nullptr;
    }

    static LocalDateTime SystemNow();
    static int64_t SystemUtcSeconds();

private:
    std::function<LocalDateTime()> source_;
    std::function<int64_t()> utcSource_;
};

} // namespace Host
