#pragma once
#include "framework/core/event_args.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

// What the clock needs of the framework's pause screen: it shows itself on Pause, and on
// UnPause either hides (true) or steps back out of an open sub-menu and stays (false).
class IPauseMenu {
public:
    virtual ~IPauseMenu() = default;
    virtual void Pause() = 0;
    virtual bool UnPause() = 0;
};

// The framework's pausable game clock. Framework timers advance by FrameTime, which is 0
// while the framework is paused and never more than the clock's cap.
class TimeManager : public Host::Component {
public:
    static constexpr float DefaultMaximumFrameTime = 0.033f;

    float maximumFrameTime = DefaultMaximumFrameTime;
    Host::Ref<IPauseMenu> pauseMenu; // the scene's pause screen, found on start; may be none
    EventHandler<> GamePaused;
    EventHandler<> GameUnPaused;

    static float FrameTime();
    static float MaxFrameTime();
    // The registered clock; creates an object "TimeManager" with a clock when there is none.
    static TimeManager* Instance();
    static void Instance(TimeManager* clock);
    // The registered clock, never creating one.
    static TimeManager* SafeInstance();
    static bool Paused() { return paused; }

    void TogglePause(bool setTimeScale);
    void Pause(bool setTimeScale);
    void UnPause(bool setTimeScale);
    void UnPause(float newTimeScale);
    // A double (UnPause(0.5)) would be as close to bool as to float; it is a time scale.
    void UnPause(double newTimeScale) { UnPause(static_cast<float>(newTimeScale)); }
    void UnPause(int) = delete; // say true/false or a float time scale

    virtual void OnGamePaused();
    virtual void OnGameUnPaused();

    void OnCreate() override;
    void OnStart() override;

private:
    bool UnPauseMenuAllows();
    static inline bool paused = false;
    static inline Host::Ref<TimeManager> instance;
};

} // namespace Kinetra
