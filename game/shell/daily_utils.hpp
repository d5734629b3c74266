#pragma once
#include <array>

// One day of the seven-day gift: its number and the lives it gives.
struct Daily {
    int Life = 0;
    int Day = 0;
};

// The daily gift's stored day of the seven-day cycle ("re_index") and the claimed days
// ("re_day_" + d).
class DailyUtils {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kIndex = "re_index";
    static constexpr const char* kDayPrefix = "re_day_";

    // Days 1 to 6 give one life, day 7 three.
    static inline constexpr std::array<Daily, kDays> DailyList{
        {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {3, 7}}};

    static int GetIndexReward();
    // Unlocks the next day; past the seventh, the claims are cleared and day 1 starts again.
    static void SetIndexReward();
    static void SetDayRecieve(int day);
    static bool IsRecieve(int day);
};
