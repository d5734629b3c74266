#include "game/play/enemies/enemy_movement.hpp"

#include "game/play/enemies/enemy_bullet.hpp"
#include "game/play/util/pool_utils.hpp"
#include "host/core/registry.hpp"
#include "host/platform/guid.hpp"

void EnemyMovement::OnStart() { IdBullet = Host::NewGuid(); }

void EnemyMovement::OnUpdate() {
    Host::Engine& engine = GameObject().GetEngine();
    if (!IsMove) return;
    const float step = speed * engine.DeltaTime();
    if (direction == EnemyDirectionEnum::Right) {
        Transform().Translate({step, 0, 0});
    } else {
        if (IsSnail) {
            IsMove = false;
            // A dead snail stays still: its fall is the physics' alone.
            Invoke(kSnailPause, [this] { IsMove = !IsDeath; });
        }
        Transform().Translate({-step, 0, 0});
    }
    // A shooter fires only while it moves and is set to shoot, so a left-moving snail (which
    // has just stopped) never shoots, and nothing shoots before it is woken.
    if (IsShoot && IsMove && engine.Time() > nextTime) {
        nextTime = static_cast<float>(engine.Time()) + fireRate;
        Shoot();
    }
}

void EnemyMovement::Shoot() {
    if (!IsShoot) return;
    // A pooled shot may since have been reused by another shooter; then it is not ours.
    if (EnemyBullet* live = shot_.Get(); live && live->GameObject().ActiveInHierarchy() && live->Id == IdBullet)
        return;
    EnemyBullet* bullet = Pelmora::PoolUtils::Spawn<EnemyBullet>(std::string_view(kBulletName), Transform().Position());
    if (!bullet) return;
    bullet->Id = IdBullet;
    shot_ = bullet;
    Pelmora::PoolUtils::Despawn(bullet->Transform(), kBulletSeconds);
}

void EnemyMovement::Death() {
    if (IsDeath) return;
    IsDeath = true;
    IsMove = false;
    IsShoot = false;
    DropEnemy();
}

HOST_REGISTER(EnemyMovement, "EnemyMovement", HOST_FIELD(EAnim), HOST_FIELD(score), HOST_FIELD(HP),
              HOST_FIELD(speed), HOST_FIELD(direction), HOST_FIELD(IsSnail), HOST_FIELD(IsShoot),
              HOST_FIELD(fireRate), HOST_FIELD(nextTime), HOST_FIELD(IsMove));
