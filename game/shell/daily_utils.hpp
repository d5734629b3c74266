#pragma once

// The daily gift's stored day of the seven-day cycle ("re_index") and the claimed days
// ("re_day_" + d).
class DailyUtils {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kIndex = "re_index";
    static constexpr const char* kDayPrefix = "re_day_";

    static int GetIndexReward();
    // Unlocks the next day; past the seventh, the claims are cleared and day 1 starts again.
    static void SetIndexReward();
};
