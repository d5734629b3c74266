#pragma once
#include "framework/core/time_manager.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

class LevelManager;

// The scene's game clock with a level countdown: it runs down in framework frame time and,
// at zero, kills every character health of the scene once (TIME_EXPIRED). It starts again
// when the level manager reports the scene loaded or the character respawned.
class TimeManagerWithTimer : public TimeManager {
public:
    float timeLimit = 0;
    float maxTime = 0;
    float timer = 0;
    bool killSent = false;
    Host::Ref<Kinetra::LevelManager> levelManager;

    float CurrentTime() const { return timer; }
    // Adds (or takes) time, held to [0, maxTime]; returns the time left.
    float AddTime(float extraTime);
    void ResetTimer();
    void KillAllCharacters();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Host::Connection sceneLoaded_, respawned_;
};

} // namespace Kinetra
