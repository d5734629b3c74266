/*
 * Runs the level countdown: OnUpdate drains the timer, expiry kills the characters, and
 * ResetTimer, called at creation and on level manager events, rearms it.
 */
#include "framework/level/time_manager_with_timer.hpp"

#include <algorithm>

#include "framework/combat/character_health.hpp"
#include "framework/level/level_manager.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(TimeManagerWithTimer, "Kinetra::TimeManagerWithTimer", HOST_BASE(TimeManager), HOST_ORDER(-1000),
              HOST_FIELD(timeLimit), HOST_FIELD(maxTime));

void TimeManagerWithTimer::OnCreate() {
    TimeManager::OnCreate();
    if (LevelManager* manager = LevelManager::Instance()) {
        levelManager = manager;
        auto reset = [this](Host::Object*, const SceneEventArgs&) { ResetTimer(); };
        sceneLoaded_ = manager->SceneLoaded.Subscribe(this, reset);
        respawned_ = manager->Respawned.Subscribe(this, reset);
    }
    ResetTimer();
}

void TimeManagerWithTimer::OnDestroy() {
    // The handlers capture this, so they must not outlive the object.
    sceneLoaded_.Disconnect();
    respawned_.Disconnect();
}

void TimeManagerWithTimer::ResetTimer() {
    if (timeLimit < 1) timeLimit = 1;
    timer = timeLimit;
    // A limit of 90 with a maximum of 60 raises the maximum to 90; otherwise AddTime would cut a
    // full timer down to 60.
    if (timeLimit > maxTime) maxTime = timeLimit;
    killSent = false;
}

float TimeManagerWithTimer::AddTime(float extraTime) {
    timer = std::min(maxTime, timer + extraTime);
    // A timer emptied here kills nobody yet; the next unpaused OnUpdate finds it at zero and does
    // so.
    if (timer <= 0) timer = 0;
    return timer;
}

void TimeManagerWithTimer::OnUpdate() {
    if (Paused() || killSent) return;
    timer -= FrameTime();
    if (timer <= 0) {
        timer = 0;
        KillAllCharacters();
    }
}

void TimeManagerWithTimer::KillAllCharacters() {
    const DamageInfo info(0, DamageType::TIME_EXPIRED, {});
    for (CharacterHealth* health : GameObject().GetEngine().FindObjectsOfType<CharacterHealth>()) health->Kill(info);
    killSent = true;
}

} // namespace Kinetra
