/*
 * Keeps the framework's pausable clock and hands out capped frame times. The paused flag and the
 * registered clock are static, so callers can read time without holding a clock; Instance creates
 * one on demand. Pausing sets the flag, informs the menu, optionally stops the engine's time scale
 * and then raises the event. Unpausing first asks the menu, which may refuse.
 */
#include "framework/core/time_manager.hpp"

#include <algorithm>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(TimeManager, "Kinetra::TimeManager", HOST_ORDER(-1000), HOST_FIELD(maximumFrameTime));

float TimeManager::FrameTime() {
    if (paused) return 0;
    Host::Engine* engine = Host::Engine::Current();
    float delta = engine ? engine->DeltaTime() : 0.0f;
    TimeManager* clock = instance.Get(); // read often: the lookup only when there is none yet
    if (!clock) clock = Instance();
    // Caps long frames: with the default 0.033 cap, a 0.1 second frame counts as 0.033, while a
    // 0.016 one passes unchanged.
    return std::min(delta, clock ? clock->maximumFrameTime : DefaultMaximumFrameTime);
}

// Unlike FrameTime, this never creates a clock; without one it reports the default cap.
float TimeManager::MaxFrameTime() {
    TimeManager* clock = instance.Get();
    return clock ? clock->maximumFrameTime : DefaultMaximumFrameTime;
}

TimeManager* TimeManager::Instance() {
    if (TimeManager* clock = instance.Get()) return clock;
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) return nullptr;
    auto& obj = engine->CreateObject("TimeManager");
    TimeManager& clock = obj.AddComponent<TimeManager>();
    instance = &clock; // also when the creation hook waits for a loading batch
    return &clock;
}

void TimeManager::Instance(TimeManager* clock) { instance = clock; }

TimeManager* TimeManager::SafeInstance() { return instance.Get(); }

void TimeManager::OnCreate() {
    if (TimeManager* other = instance.Get(); other && other != this)
        Host::Log::Error("More than one TimeManager found in the scene.");
    // The newest clock takes over even after the error. The paused flag is static and would
    // otherwise carry over from an earlier clock.
    instance = this;
    paused = false;
}

void TimeManager::OnStart() {
    // A menu assigned beforehand is kept; the search only fills a gap.
    if (!pauseMenu) pauseMenu.Reset(Host::Engine::Get().FindObjectOfType<IPauseMenu>());
}

void TimeManager::TogglePause(bool setTimeScale) {
    if (paused) UnPause(setTimeScale);
    else Pause(setTimeScale);
}

void TimeManager::Pause(bool setTimeScale) {
    // Set before the menu and the handlers run, so they already see Paused() as true.
    paused = true;
    if (pauseMenu) pauseMenu->Pause();
    if (setTimeScale) Host::Engine::Get().TimeScale(0);
    OnGamePaused();
}

// Without a menu nothing objects. A menu that returns false has only left a sub-menu, so the game
// stays paused and no event is raised.
bool TimeManager::UnPauseMenuAllows() { return !pauseMenu || pauseMenu->UnPause(); }

void TimeManager::UnPause(bool setTimeScale) {
    if (!UnPauseMenuAllows()) return;
    paused = false;
    // Sets the scale to 1, not to its value before the pause; use the float overload to resume at
    // another speed.
    if (setTimeScale) Host::Engine::Get().TimeScale(1);
    OnGameUnPaused();
}

void TimeManager::UnPause(float newTimeScale) {
    if (!UnPauseMenuAllows()) return;
    paused = false;
    Host::Engine::Get().TimeScale(newTimeScale);
    OnGameUnPaused();
}

void TimeManager::OnGamePaused() {
    if (GamePaused.HasHandlers()) GamePaused.Raise(this, EventArgs{});
}

void TimeManager::OnGameUnPaused() {
    if (GameUnPaused.HasHandlers()) GameUnPaused.Raise(this, EventArgs{});
}

} // namespace Kinetra
