/*
 * Chooses an enemy's state from one ray cast along the direction it last faced. Both deciders
 * store their transform at Init, and each Decide asks LookAhead for a character's hurt box;
 * without one the enemy patrols. The charging decider also looks up a charge movement at Init,
 * passes it a direction on each sighting, and picks between charging and attacking by the hit
 * distance.
 */
#include "framework/enemies/enemy_ai_patrol.hpp"

#include "framework/combat/character_hurt_box.hpp"
#include "framework/combat/enemy.hpp"
#include "framework/enemies/enemy_movement.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/physics/physics2d.hpp"

namespace Kinetra {

HOST_REGISTER(EnemyAI_PatrolToAttack, "Kinetra::EnemyAI_PatrolToAttack", HOST_BASE(EnemyAI),
              HOST_FIELD(enemyDistance), HOST_FIELD(characterLayer));
HOST_REGISTER(EnemyAI_PatrolToChargeToAttack, "Kinetra::EnemyAI_PatrolToChargeToAttack", HOST_BASE(EnemyAI),
              HOST_FIELD(chargeDistance), HOST_FIELD(attackDistance),
              HOST_FIELD(characterLayer));

namespace {
// The look-ahead test: the first collider hit along the enemy's last faced direction, when it
// carries a CharacterHurtBox; none otherwise.
CharacterHurtBox* LookAhead(const Host::Transform& from, const Kinetra::Enemy& enemy, float distance, int layers,
                            float* hitDistance) {
    const Host::Vector3 p = from.Position();
    const Host::RaycastHit2D hit =
        Host::Physics2D::Raycast({p.x, p.y}, {static_cast<float>(enemy.LastFacedDirection()), 0}, distance,
                                 static_cast<uint32_t>(layers));
    Host::GameObject* o = hit.GameObject();
    if (!o) return nullptr;
    // Written for a hit on any object, even one without a hurt box, so the distance means
    // something to the caller only when a hurt box comes back.
    if (hitDistance) *hitDistance = hit.distance;
    return o->GetComponent<CharacterHurtBox>();
}
} // namespace

void EnemyAI_PatrolToAttack::Init(Kinetra::Enemy* e) {
    EnemyAI::Init(e);
    myTransform_.Reset(&Transform());
}

EnemyState EnemyAI_PatrolToAttack::Decide() {
    Kinetra::Enemy* e = enemy.Get();
    if (e && myTransform_ && LookAhead(*myTransform_, *e, enemyDistance, characterLayer, nullptr))
        return EnemyState::ATTACKING;
    return EnemyState::PATROL;
}

void EnemyAI_PatrolToChargeToAttack::Init(Kinetra::Enemy* e) {
    EnemyAI::Init(e);
    myTransform_.Reset(&Transform());
    // The first match wins. The test goes by registered class, so a movement derived from
    // EnemyMovement_Charge is accepted too.
    for (EnemyMovement* m : GetComponents<EnemyMovement>())
        if (IsOfClass(*m, "Kinetra::EnemyMovement_Charge")) {
            charge_.Reset(m);
            break;
        }
}

EnemyState EnemyAI_PatrolToChargeToAttack::Decide() {
    Kinetra::Enemy* e = enemy.Get();
    float distance = 0;
    CharacterHurtBox* hurtBox =
        e && myTransform_ ? LookAhead(*myTransform_, *e, chargeDistance, characterLayer, &distance) : nullptr;
    if (!hurtBox) return EnemyState::PATROL;
    // Without its charge the state is still chosen.
    if (EnemyMovement* charge = charge_.Get()) {
        const float dx = hurtBox->Transform().Position().x - myTransform_->Position().x;
        charge->SetDirection({dx > 0 ? -1.0f : (dx < 0 ? 1.0f : 0.0f), 0});
    }
    // The ray is chargeDistance long, so CHARGING needs chargeDistance above attackDistance. With
    // 6 and 2, a hit at 4 charges, while one at exactly 2 attacks.
    return distance > attackDistance ? EnemyState::CHARGING : EnemyState::ATTACKING;
}

} // namespace Kinetra
