/*
 * Runs attacks that fire several projectiles, each after its own delay. PostInit appends the fan
 * rows to the basic ones, so one index covers both, and FanRow maps such an index back to its fan
 * record. StartAttack starts a timing routine, which in turn starts one routine per shot. The
 * shots do not depend on the timer, but starting another attack stops those still waiting.
 */
#include "framework/combat/multi_projectile_attacks.hpp"

#include "framework/combat/character_hit_box.hpp"
#include "framework/combat/detail/attack_row_fields.hpp"
#include "framework/combat/projectile.hpp"
#include "framework/combat/projectile_aimer.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(MultiProjectileData, HOST_FIELD(projectileTemplate), HOST_FIELD(positionOffset), HOST_FIELD(delay),
            HOST_FIELD(angleOffset), HOST_FIELD(flipX), HOST_FIELD(flipY));
HOST_STRUCT(MultiProjectileAttackData, KINETRA_BASIC_ATTACK_FIELDS, HOST_FIELD(projectileData));
HOST_REGISTER(MultiProjectileAttacks, "Kinetra::MultiProjectileAttacks", HOST_BASE(BasicAttacks),
              HOST_FIELD(projectileData));

void MultiProjectileAttacks::PostInit() {
    // The number of basic rows is taken on the first call only, and later calls cut the list back
    // to it before appending. With 2 basic and 3 fan rows the list therefore holds 5 after a
    // second call, not 8.
    if (basicRowCount_ < 0) basicRowCount_ = static_cast<int>(attacks.size());
    attacks.resize(static_cast<size_t>(basicRowCount_));
    attacks.insert(attacks.end(), projectileData.begin(), projectileData.end());
    // Runs last so that the base sees the complete list.
    BasicAttacks::PostInit();
}

const MultiProjectileAttackData* MultiProjectileAttacks::FanRow(int index) const {
    // With 2 basic rows, index 3 gives i = 1, the second fan row, while index 1 gives -1 and so
    // null. Before PostInit the count is -1 and the result is null for any index. The pointer
    // leads into projectileData, so fetch it again after a wait.
    const int i = index - basicRowCount_;
    return basicRowCount_ >= 0 && i >= 0 && i < static_cast<int>(projectileData.size())
               ? &projectileData[static_cast<size_t>(i)]
               : nullptr;
}

void MultiProjectileAttacks::StartAttack(int index) {
    StopAllRoutines();
    currentAttack = index;
    currentAttackTimer = 0;
    StartRoutine(DoProjectileAttack(index));
}

Host::Routine MultiProjectileAttacks::DoProjectileAttack(int index) {
    if (const MultiProjectileAttackData* fan = FanRow(index))
        for (size_t e = 0; e < fan->projectileData.size(); ++e)
            StartRoutine(FireSingleProjectile(index, static_cast<int>(e)));
    const BasicAttackData* row = nullptr;
    // The row is looked up again each frame because the list may change during the wait; a row
    // that is gone ends the attack.
    while ((row = RowAt(index)) && currentAttackTimer < row->attackTime) {
        currentAttackTimer += TimeManager::FrameTime();
        co_await Host::NextFrame();
    }
    EndAttack(); // removes the row's override only when it has one; starts no cool-down
}

Host::Routine MultiProjectileAttacks::FireSingleProjectile(int index, int entry) {
    const MultiProjectileAttackData* fan = FanRow(index);
    // Checked before the wait as well, because the delay itself is read from the entry.
    if (!fan || entry < 0 || entry >= static_cast<int>(fan->projectileData.size())) co_return;
    co_await Host::Seconds(fan->projectileData[static_cast<size_t>(entry)].delay);
    fan = FanRow(index); // the lists may have changed meanwhile
    if (!fan || entry >= static_cast<int>(fan->projectileData.size()) || !character) co_return;
    const MultiProjectileData& shotData = fan->projectileData[static_cast<size_t>(entry)];
    if (!shotData.projectileTemplate) co_return;
    Host::GameObject* shot = GameObject().GetEngine().Instantiate(shotData.projectileTemplate.path);
    if (!shot) co_return;
    const int facing = character->LastFacedDirection();
    const float f = static_cast<float>(facing);
    Host::Vector3 at = character->Transform().Position();
    if (projectileAimer) {
        const Host::Vector2 o = projectileAimer->GetAimOffset(character);
        at += Host::Vector3{o.x, o.y, 0};
    }
    // Facing left turns an offset of (2, 1) into (-2, 1).
    at += Host::Vector3{shotData.positionOffset.x * f, shotData.positionOffset.y, 0};
    shot->Transform().Position(at);
    if (auto* projectile = shot->GetComponent<Projectile>()) {
        // A facing of 0 falls back to the right, since a zero direction would leave the shot
        // standing still.
        Host::Vector2 direction{facing == 0 ? 1.0f : f, 0};
        if (projectileAimer) direction = projectileAimer->GetAimDirection(character);
        // Multiplying by the facing mirrors the fan: 30 degrees to the right becomes -30 to the
        // left, so both shots rise or both dip. The flips come afterwards and act on the rotated
        // direction.
        direction = Host::Rotate(direction, shotData.angleOffset * f); // a zero direction stays zero
        if (shotData.flipX) direction.x = -direction.x;
        if (shotData.flipY) direction.y = -direction.y;
        projectile->Fire(fan->damageAmount, fan->damageType, direction, character);
        projectile->Finish();
    }
    // Reached only after a successful spawn, so the early returns above spend no ammunition.
    ConsumeAmmo(*fan);
}

void MultiProjectileAttacks::InstantiateProjectile(int) {
    Host::Log::Warning("Multi-projectile attack does not support InstantiateProjectile() being called directly");
}

} // namespace Kinetra
