#pragma once
#include <functional>
#include <string_view>

namespace Pelmora {

// Once-a-day gates and reward timers kept in the stored settings, under keys the caller
// names. A gate stores the device's local calendar date as an ISO-8601 text ("2024-05-01");
// a timer stores its start as UTC seconds since 1970 ("1714571107"). Neither depends on the
// locale, and a timer is not moved by daylight-saving or time-zone changes. A stored text
// that cannot be read counts as stored now: it is rewritten with now and nothing is called.
class DateTimeUtils {
public:
    // The first call on a key runs `beginCallback`; afterwards `nextDayCallback` runs on the
    // first call of each later calendar day. A clock set back keeps the gate closed until the
    // stored day has passed again.
    static void NextDay(std::string_view key, const std::function<void()>& beginCallback,
                        const std::function<void()>& nextDayCallback);
    // Starts the timer when the key holds nothing; runs `rewardCallback` while more than
    // `seconds` have passed since the start. The start stays until ResetTimeReward.
    static void RewardTime(std::string_view key, int seconds, const std::function<void()>& rewardCallback);
    // -1 when the key holds no text; else `seconds` less the whole seconds since the start
    // (negative once the time is up).
    static int GetTimeReward(std::string_view key, int seconds);
    // Restarts a timer that exists; a key with no text stays empty.
    static void ResetTimeReward(std::string_view key);
};

} // namespace Pelmora
