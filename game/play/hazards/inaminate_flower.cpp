/*
 * Answers the player's first entry by spawning an enemy, starting its movement and scheduling its
 * return to the pool.
 */
#include "game/play/hazards/inaminate_flower.hpp"

#include "game/play/enemies/enemy_base.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/physics/collider2d.hpp"
#include "host/core/registry.hpp"

void InaminateFlower::OnTriggerEnter2D(Host::Collider2D& other) {
    if (_isAction || !other.GameObject().CompareTag(Tags::Player)) return;
    // Set before the spawn, so a spawn that yields nothing is not tried again.
    _isAction = true;
    const Host::Transform* at = SpawnPoint.Get();
    // Without a spawn point the flower's own position is used.
    Host::Transform* enemy = Pelmora::PoolUtils::Spawn(kEnemy, at ? at->Position() : Transform().Position());
    if (!enemy) return;
    if (EnemyBase* e = enemy->GameObject().GetComponent<EnemyBase>()) e->Movement();
    Pelmora::PoolUtils::Despawn(*enemy, kEnemySeconds);
}

HOST_REGISTER(InaminateFlower, "InaminateFlower", HOST_FIELD(SpawnPoint), HOST_FIELD(_isAction));
