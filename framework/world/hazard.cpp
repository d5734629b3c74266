#include "framework/world/hazard.hpp"

#include "framework/combat/enemy.hpp"
#include "framework/core/character.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

namespace Kinetra {

HOST_REGISTER(Hazard, "Kinetra::Hazard", HOST_FIELD(damageAmount), HOST_FIELD(damageType),
              HOST_FIELD(oneShot), HOST_FIELD(damageCharacters), HOST_FIELD(damageEnemies));

void Hazard::Init() {
    damageInfo = DamageInfo(damageAmount, damageType, {0, 0});
}

void Hazard::DoHit(Host::Collider2D& collider) {
    if (oneShot && hasFired) return;
    const Host::Vector3 own = Transform().Position();
    const Host::Vector3 other = collider.Transform().Position();
    // Hurt boxes are told apart by the mob they belong to; the character's pass runs before
    // the enemy's, as an object may carry both.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0 ? !damageCharacters : !damageEnemies) continue;
        for (const auto& component : collider.GameObject().Components()) {
            if (component->IsDestroying()) continue;
            auto* hurtable = dynamic_cast<IHurtable*>(component.get());
            if (!hurtable) continue;
            IMob* mob = hurtable->Mob();
            const bool matches =
                pass == 0 ? dynamic_cast<Character*>(mob) != nullptr : dynamic_cast<Enemy*>(mob) != nullptr;
            if (!matches) continue;
            damageInfo.Direction({own.x - other.x, own.y - other.y});
            damageInfo.DamageType(damageType);
            damageInfo.Amount(damageAmount);
            hurtable->Damage(damageInfo);
            hasFired = true;
            break; // the first hurt box of its kind on the object
        }
    }
}

} // namespace Kinetra
