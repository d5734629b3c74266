/*
 * Gives game code the clock of the current engine through static calls; each one looks the engine
 * up anew through Engine::Get and stores nothing here, so an engine must be current when it is
 * called.
 */
#pragma once
#include "host/core/engine.hpp"

namespace Host {

// Time of the current engine.
struct Time {
    static float DeltaTime() { return Engine::Get().DeltaTime(); }
    static float UnscaledDeltaTime() { return Engine::Get().UnscaledDeltaTime(); }
    static float TimeScale() { return Engine::Get().TimeScale(); }
    static void TimeScale(float s) { Engine::Get().TimeScale(s); }
    static double TimeSinceStart() { return Engine::Get().Time(); }
    static double UnscaledTime() { return Engine::Get().UnscaledTime(); }
    static float FixedDeltaTime() { return Engine::Get().FixedDeltaTime(); }
    static uint64_t FrameCount() { return Engine::Get().FrameCount(); }
};

} // namespace Host
