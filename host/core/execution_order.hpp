#pragma once
#include <string_view>

namespace Host {

// The one table of per-frame order by class: lower numbers run first, classes not listed run
// at 0, and ties run in creation order. Movers and tweens step before the framework
// character, which steps before the hero; cameras follow in the late pass. The keyboard
// input's end-of-frame step (pause key, previous axis values) closes the late pass, after
// every reader of the frame.
struct ExecutionOrderEntry {
    std::string_view className;
    int order;
};

inline constexpr ExecutionOrderEntry kExecutionOrder[] = {
    {"Kinetra::TimeManager", -1000},
    {"Kinetra::BufferedInput", -890},
    {"Kinetra::MultiInput", -880},
    {"Host::TweenRunner", -500},
    {"Kinetra::Platform", -400},
    {"Kinetra::ParentOnStandPlatform", -400},
    {"Kinetra::TouchButton", -300}, // touch buttons read the fingers before the character reads them
    {"Kinetra::TouchButtonExit", -300},
    {"Kinetra::Character", -100},
    {"Torvik", 100},
    {"TorvikController", 110},
    {"Host::Camera", 1000},
    {"Kinetra::StandardInput", 2000},   // its late step closes the frame, after every reader
    {"Kinetra::BasicTouchInput", 2000},
};

constexpr int ExecutionOrderOf(std::string_view className) {
    for (const auto& e : kExecutionOrder)
        if (e.className == className) return e.order;
    return 0;
}

} // namespace Host
