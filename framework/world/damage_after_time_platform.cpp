/*
 * Gives each landing mob a countdown that ends in a single hit. Parent starts the routine on top
 * of the base class's activation handling, and UnParent ends it, so the hit comes only if the wait
 * runs to its end.
 */
#include "framework/world/damage_after_time_platform.hpp"

#include "framework/combat/character_health.hpp"
#include "framework/combat/enemy.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(DamageAfterTimePlatform, "Kinetra::DamageAfterTimePlatform", HOST_BASE(ParentOnStandPlatform),
              HOST_ORDER(-400), HOST_FIELD(damageAmount), HOST_FIELD(damageType), HOST_FIELD(damageTime));

// Overwrites both settings on every enable, so other values chosen for them do not last.
void DamageAfterTimePlatform::OnEnable() {
    automaticActivation = PlatformActivationType::ACTIVATE_ON_STAND;
    automaticDeactivation = PlatformDeactivationType::DEACTIVATE_ON_LEAVE;
}

void DamageAfterTimePlatform::Parent(IMob* mob) {
    ParentOnStandPlatform::Parent(mob);
    StartRoutine(DamageCharacter(mob));
}

void DamageAfterTimePlatform::UnParent(IMob* mob) {
    ParentOnStandPlatform::UnParent(mob);
    StopAllRoutines();
}

Host::Routine DamageAfterTimePlatform::DamageCharacter(IMob* mob) {
    CharacterHealth* health = nullptr;
    Enemy* enemy = nullptr;
    // The health component comes first; the Enemy cast is tried only when none was found.
    if (auto* c = dynamic_cast<Character*>(mob)) health = c->GetComponentInChildren<CharacterHealth>();
    if (!health) enemy = dynamic_cast<Enemy*>(mob);
    if (!health && !enemy) {
        Host::Log::Warning("DamageAfterTimePlatform couldn't find an Enemy or CharacterHealth and thus "
                           "cannot damage Character");
        co_return;
    }
    float timer = damageTime;
    // With damageTime 1 and frames of 0.25, the hit comes after the fourth frame; at zero or below
    // the loop is skipped.
    while (timer > 0) {
        co_await Host::NextFrame();
        timer -= TimeManager::FrameTime();
    }
    const DamageInfo info(damageAmount, damageType, {0, -1});
    if (enemy)
        enemy->Damage(info);
    else
        health->Damage(info);
}

} // namespace Kinetra
