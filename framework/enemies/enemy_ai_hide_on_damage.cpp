/*
 * Makes an enemy hide when hurt and, if configured, charge when hit again while hiding. Damage and
 * collision events both feed EnemyDamaged, which sets isCharging and hideStateTimer. Sense
 * compares those two with the enemy's present state to signal that a new decision is due, and
 * Decide turns them into the state to enter. Init must supply the enemy before any events can be
 * heard.
 */
#include "framework/enemies/enemy_ai_hide_on_damage.hpp"

#include "framework/combat/character_hit_box.hpp"
#include "framework/combat/enemy.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/enemies/enemy_hurt_box.hpp"
#include "framework/enemies/enemy_movement_distributor.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/physics2d.hpp"

namespace Kinetra {

HOST_REGISTER(EnemyAI_HideOnDamage, "Kinetra::EnemyAI_HideOnDamage", HOST_BASE(EnemyAI),
              HOST_FIELD(hideStateTime), HOST_FIELD(addHealthAfterHide), HOST_FIELD(useChargeState));

void EnemyAI_HideOnDamage::Init(Kinetra::Enemy* e) {
    EnemyAI::Init(e);
    // The base Init has just stored the enemy that Listen needs; an OnEnable that ran earlier
    // found none and subscribed to nothing.
    Listen();
    if (useChargeState) {
        // With a distributor, its first CHARGING row decides; if it has no such row,
        // chargeMovement is left as it was and the class search below is not tried.
        if (auto* distributor = e->GetComponentInChildren<EnemyMovement_Distributor>(true)) {
            for (const EnemyStateToMovement& row : distributor->statesToMovements)
                if (row.state == EnemyState::CHARGING) {
                    chargeMovement = row.movement;
                    break;
                }
        } else {
            for (EnemyMovement* m : e->GetComponentsInChildren<EnemyMovement>(true))
                if (IsOfClass(*m, "Kinetra::EnemyMovement_Charge")) {
                    chargeMovement.Reset(m);
                    break;
                }
        }
    }
    characterHitBox.Reset(GetComponentInChildren<CharacterHitBox>(true));
    if (CharacterHitBox* box = characterHitBox.Get()) {
        auto* hurtBox = e->GetComponentInChildren<EnemyHurtBox>(true);
        Host::Collider2D* own = hurtBox ? hurtBox->GetComponent<Host::Collider2D>() : nullptr;
        // Both colliders belong to the same enemy, so the pair must ignore each other or the
        // charge could strike its own hurt box.
        if (Host::Collider2D* mine = box->GetComponent<Host::Collider2D>(); mine && own)
            Host::Physics2D::IgnoreCollision(*mine, *own);
        box->Init(DamageInfo(1, DamageType::PHYSICAL, {0, 0}));
    }
}

// Listening follows the enabled flag, so a decider switched off and on again hears damage again.
void EnemyAI_HideOnDamage::OnEnable() {
    // Does nothing until Init has provided an enemy.
    if (enemy) Listen();
}

void EnemyAI_HideOnDamage::OnDisable() {
    damaged_.Disconnect();
    collided_.Disconnect();
}

void EnemyAI_HideOnDamage::Listen() {
    Kinetra::Enemy* e = enemy.Get();
    if (!e) return;
    auto handler = [this](Host::Object* sender, const DamageInfoEventArgs& args) { EnemyDamaged(sender, args); };
    // Both events share one handler, so bumping into something that raises Collided counts just
    // like a hit.
    damaged_ = e->Damaged.Subscribe(this, handler);
    collided_ = e->Collided.Subscribe(this, handler);
}

void EnemyAI_HideOnDamage::OnUpdate() {
    // Uses the framework's frame time, so hiding does not run out during a pause.
    if (hideStateTimer > 0) hideStateTimer -= TimeManager::FrameTime();
}

void EnemyAI_HideOnDamage::HitBoxCollider(bool on) {
    if (CharacterHitBox* box = characterHitBox.Get()) {
        if (on) {
            // Enable() clears the last charge's victim, so each charge can hurt again.
            box->Enable();
        } else if (auto* collider = box->GetComponent<Host::Collider2D>()) {
            collider->Enabled(false);
        }
    }
}

// Successive hits alternate when charging is on: the first starts hiding, a second before the
// timer runs out starts a charge, and a third during the charge ends it and hides again. With
// charging off, each hit simply restarts the hide timer.
void EnemyAI_HideOnDamage::EnemyDamaged(Host::Object*, const DamageInfoEventArgs& args) {
    if (!isCharging && useChargeState && hideStateTimer > 0) {
        if (EnemyMovement* charge = chargeMovement.Get()) charge->SetDirection(args.DamageInfo.Direction());
        isCharging = true;
        // Ends the hiding period at once, so Sense stops asking for HIDING while the charge runs.
        hideStateTimer = -1;
        if (CharacterHitBox* box = characterHitBox.Get())
            if (auto* hitter = dynamic_cast<Kinetra::Character*>(args.DamageInfo.DamageCauser.Get())) {
                // The hit box is armed only when a Character caused the damage; from any other
                // source the charge still starts, but without it.
                box->Character(hitter);
                HitBoxCollider(true);
            }
        return;
    }
    isCharging = false;
    hideStateTimer = hideStateTime;
    HitBoxCollider(false);
}

// True when the wanted state and the actual one disagree: a charge not yet entered, a hide not yet
// entered, or a hide whose time is up.
bool EnemyAI_HideOnDamage::Sense() {
    Kinetra::Enemy* e = enemy.Get();
    if (!e) return false;
    const EnemyState state = e->State();
    return (isCharging && state != EnemyState::CHARGING) || (hideStateTimer > 0 && state != EnemyState::HIDING) ||
           (hideStateTimer <= 0 && state == EnemyState::HIDING);
}

EnemyState EnemyAI_HideOnDamage::Decide() {
    // Checked before the timer, which is -1 during a charge and would otherwise give DEFAULT.
    if (isCharging) return EnemyState::CHARGING;
    if (hideStateTimer <= 0) return EnemyState::DEFAULT;
    Kinetra::Enemy* e = enemy.Get();
    // Already hiding, so return before the heal below; health is thus added on entering the state
    // and not at each decision made during it.
    if (!e || e->State() == EnemyState::HIDING) return EnemyState::HIDING;
    if (addHealthAfterHide > 0) e->Heal(addHealthAfterHide);
    return EnemyState::HIDING;
}

} // namespace Kinetra
