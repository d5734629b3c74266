#include "game/play/inaminate_flower.hpp"

#include "game/play/enemy_base.hpp"
#include "game/play/pool_utils.hpp"
#include "game/play/tags.hpp"
#include "host/physics/collider2d.hpp"
#include "host/registry.hpp"

void InaminateFlower::OnTriggerEnter2D(Host::Collider2D& other) {
    if (_isAction || !other.GameObject().CompareTag(Tags::Player)) return;
    _isAction = true;
    const Host::Transform* at = SpawnPoint.Get();
    Host::Transform* enemy = Pelmora::PoolUtils::Spawn(kEnemy, at ? at->Position() : Transform().Position());
    if (!enemy) return;
    if (EnemyBase* e = enemy->GameObject().GetComponent<EnemyBase>()) e->Movement();
    Pelmora::PoolUtils::Despawn(*enemy, kEnemySeconds);
}

HOST_REGISTER(InaminateFlower, "InaminateFlower", HOST_FIELD(SpawnPoint), HOST_FIELD(_isAction));
