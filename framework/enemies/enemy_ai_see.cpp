/*
 * Turns what an enemy perceives into a state by way of timers. Sense casts a ray, or also tests a
 * circle, and refills a timer on success; OnUpdate drains it; Decide looks at the timer and not at
 * the ray, so charging or shooting goes on for a while after the character is lost. The shooting
 * deciders also record the current target in Sense. The hiding variant adds a timer refilled by
 * damage, which takes precedence in both Sense and Decide while it runs.
 */
#include "framework/enemies/enemy_ai_see.hpp"

#include "framework/combat/enemy.hpp"
#include "framework/core/character.hpp"
#include "framework/core/character_reference.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/physics2d.hpp"
#include "host/platform/random.hpp"

namespace Kinetra {

HOST_REGISTER(EnemyAI_SeeAndCharge, "Kinetra::EnemyAI_SeeAndCharge", HOST_BASE(EnemyAI),
              HOST_FIELD(sightDistance), HOST_FIELD(yOffset), HOST_FIELD(sightLayers),
              HOST_FIELD(changeSightDirection), HOST_FIELD(chargeTime));
HOST_REGISTER(EnemyAI_SeeAndShoot, "Kinetra::EnemyAI_SeeAndShoot", HOST_BASE(EnemyAI),
              HOST_FIELD(sightDistance), HOST_FIELD(yOffset), HOST_FIELD(sightLayers), HOST_FIELD(shootStateTime),
              HOST_FIELD(activityRate));
HOST_REGISTER(EnemyAI_SeeAndShootWithHide, "Kinetra::EnemyAI_SeeAndShootWithHide", HOST_BASE(EnemyAI_SeeAndShoot),
              HOST_FIELD(hideStateTime));
HOST_REGISTER(EnemyAI_SenseAndShoot, "Kinetra::EnemyAI_SenseAndShoot", HOST_BASE(EnemyAI_SeeAndShoot),
              HOST_FIELD(senseRadius), HOST_FIELD(senseOffset), HOST_FIELD(senseLayers));

namespace detail {
Kinetra::Character* CharacterNamedBy(const Host::GameObject* o) {
    if (!o) return nullptr;
    // A reference component takes precedence over a Character on the same object, and its answer
    // is final: if it names nobody, the object's own Character is not tried.
    if (auto* reference = o->GetComponent<ICharacterReference>()) return reference->Character();
    return o->GetComponent<Kinetra::Character>();
}
} // namespace detail

namespace {
// What the sight ray from `from` + `offset` along the enemy's last faced direction meets first.
const Host::GameObject* Sighted(const Host::Transform& from, Host::Vector3 offset, const Kinetra::Enemy& enemy,
                                float distance, int layers) {
    const Host::Vector3 p = from.Position();
    const Host::RaycastHit2D hit =
        Host::Physics2D::Raycast({p.x + offset.x, p.y + offset.y}, {static_cast<float>(enemy.LastFacedDirection()), 0},
                                 distance, static_cast<uint32_t>(layers));
    return hit.GameObject();
}

void CountDown(float& timer) {
    // The last step may overshoot, such as 0.01 less a frame of 0.016 leaving -0.006, so an
    // expired timer is zero or slightly negative and must be tested with > 0.
    if (timer > 0) timer -= TimeManager::FrameTime();
}

int RollOn(const Host::Component& c) { return c.GameObject().GetEngine().Service<Host::Random>().Range(0, 100); }
} // namespace

// ---- SeeAndCharge

void EnemyAI_SeeAndCharge::Init(Kinetra::Enemy* e) { EnemyAI::Init(e); }

void EnemyAI_SeeAndCharge::OnUpdate() { CountDown(chargeTimer); }

bool EnemyAI_SeeAndCharge::Sense() {
    Kinetra::Enemy* e = enemy.Get();
    if (!e || !detail::CharacterNamedBy(Sighted(Transform(), offset, *e, sightDistance, sightLayers))) return false;
    // Each sighting refills the timer to the full chargeTime instead of adding to it. A failed
    // look leaves it alone, so a charge under way runs out by itself.
    chargeTimer = chargeTime;
    return true;
}

EnemyState EnemyAI_SeeAndCharge::Decide() {
    // Rolled before the timer is tested, so each decision draws one random number whether or not
    // the enemy is charging.
    const int rnd = RollOn(*this);
    if (chargeTimer > 0) return EnemyState::CHARGING;
    // With changeSightDirection at 30, a roll of 29 turns the enemy and a roll of 30 does not; at
    // 0 it never turns here.
    if (rnd < changeSightDirection)
        if (Kinetra::Enemy* e = enemy.Get()) e->SwitchDirection();
    return EnemyState::DEFAULT;
}

// ---- SeeAndShoot

void EnemyAI_SeeAndShoot::Init(Kinetra::Enemy* e) {
    EnemyAI::Init(e);
    // Computed once from yOffset, so a later change to yOffset does not move the ray until Init
    // runs again.
    offset = {0, yOffset, 0};
}

void EnemyAI_SeeAndShoot::OnUpdate() { CountDown(shootStateTimer); }

int EnemyAI_SeeAndShoot::Roll() const { return RollOn(*this); }

Kinetra::Character* EnemyAI_SeeAndShoot::SeenCharacter() const {
    Kinetra::Enemy* e = enemy.Get();
    return e ? detail::CharacterNamedBy(Sighted(Transform(), offset, *e, sightDistance, sightLayers)) : nullptr;
}

bool EnemyAI_SeeAndShoot::Sense() {
    Kinetra::Character* seen = SeenCharacter();
    // Set before the early return so that losing sight clears the target at once, although
    // shootStateTimer may keep the enemy in SHOOTING for longer.
    CurrentTarget(seen);
    if (!seen) return false;
    shootStateTimer = shootStateTime;
    return true;
}

EnemyState EnemyAI_SeeAndShoot::Decide() {
    const int rnd = Roll();
    if (shootStateTimer > 0) return EnemyState::SHOOTING;
    return rnd < activityRate ? EnemyState::PATROL : EnemyState::DEFAULT;
}

// ---- SeeAndShootWithHide

void EnemyAI_SeeAndShootWithHide::Init(Kinetra::Enemy* e) {
    EnemyAI_SeeAndShoot::Init(e);
    Listen();
}

// Listening follows the enabled flag, so a decider switched off and on again hears damage again.
void EnemyAI_SeeAndShootWithHide::OnEnable() {
    // Until an enemy is set there is nothing to subscribe to; Init does the subscribing itself in
    // that case.
    if (enemy) Listen();
}

void EnemyAI_SeeAndShootWithHide::OnDisable() { damaged_.Disconnect(); }

void EnemyAI_SeeAndShootWithHide::Listen() {
    Kinetra::Enemy* e = enemy.Get();
    if (!e) return;
    damaged_ = e->Damaged.Subscribe(this, [this](Host::Object* sender, const DamageInfoEventArgs& args) {
        EnemyDamaged(sender, args);
    });
}

void EnemyAI_SeeAndShootWithHide::OnUpdate() {
    CountDown(hideStateTimer);
    // The shooting timer keeps draining while the enemy hides, and Sense does not refill it then.
    // With 8 seconds of shooting left and 5 of hiding, about 3 remain afterwards; with 2 left, the
    // character must be seen again first.
    CountDown(shootStateTimer);
}

void EnemyAI_SeeAndShootWithHide::EnemyDamaged(Host::Object*, const DamageInfoEventArgs&) {
    // Damage during hiding restarts the full time and does not extend it: a hit with 1 of 5
    // seconds left gives 5, not 6.
    hideStateTimer = hideStateTime;
}

bool EnemyAI_SeeAndShootWithHide::Sense() {
    if (hideStateTimer > 0) {
        CurrentTarget(nullptr);
        return false;
    }
    return EnemyAI_SeeAndShoot::Sense();
}

EnemyState EnemyAI_SeeAndShootWithHide::Decide() {
    if (hideStateTimer > 0) {
        (void)Roll();
        return EnemyState::HIDING;
    }
    return EnemyAI_SeeAndShoot::Decide();
}

// ---- SenseAndShoot

void EnemyAI_SenseAndShoot::Init(Kinetra::Enemy* e) {
    EnemyAI_SeeAndShoot::Init(e);
    if (sightDistance <= 0 && senseRadius <= 0)
        Host::Log::Error("Both sense ranges are zero or smaller, enemy will not be able to sense anything.");
}

bool EnemyAI_SenseAndShoot::Sense() {
    // The ray goes first, and the circle is tested only when the ray is switched off or names no
    // character. A range of zero or less switches its own test off.
    if (sightDistance > 0 && EnemyAI_SeeAndShoot::Sense()) return true;
    if (senseRadius > 0) {
        Kinetra::Enemy* e = enemy.Get();
        Host::Vector2 at = senseOffset;
        // Only a facing of -1 mirrors the circle: an offset of (2, 1) becomes (-2, 1). The height
        // is unchanged.
        if (e && e->FacingDirection() == -1) at.x = -at.x;
        const Host::Vector3 p = Transform().Position();
        const int found = Host::Physics2D::OverlapCircleAll({p.x + at.x, p.y + at.y}, senseRadius, colliders_,
                                                            static_cast<uint32_t>(senseLayers));
        if (found > 0) {
            // Any collider counts, even one that names no character.
            Host::Collider2D* first = colliders_[0].Get();
            CurrentTarget(first ? detail::CharacterNamedBy(&first->GameObject()) : nullptr);
            shootStateTimer = shootStateTime;
            return true;
        }
    }
    // Needed when sightDistance is zero or less: the inherited Sense, which would have cleared the
    // target, was then skipped.
    CurrentTarget(nullptr);
    return false;
}

} // namespace Kinetra
