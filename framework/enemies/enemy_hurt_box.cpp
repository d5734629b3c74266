#include "framework/enemies/enemy_hurt_box.hpp"

#include "framework/combat/enemy.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(EnemyHurtBox, "Kinetra::EnemyHurtBox", HOST_FIELD(enemy));

void EnemyHurtBox::OnStart() {
    if (!enemy) enemy.Reset(GetComponentInParent<Kinetra::Enemy>(true));
    if (!enemy) Host::Log::Error("Unable to find Enemy for EnemyHurtBox");
}

bool EnemyHurtBox::IsInvulnerable() const { return enemy && enemy->IsInvulnerable(); }

// Forwards whether or not this component is enabled: switching the collider off is what stops hits.
void EnemyHurtBox::Damage(const DamageInfo& info) {
    if (enemy) enemy->Damage(info);
}

IMob* EnemyHurtBox::Mob() const { return enemy.Get(); }

} // namespace Kinetra
