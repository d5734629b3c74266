#include "game/play/enemy_bullet.hpp"

#include "host/engine.hpp"
#include "host/registry.hpp"

void EnemyBullet::OnUpdate() { Transform().Translate({-Speed * GameObject().GetEngine().DeltaTime(), 0, 0}); }

HOST_REGISTER(EnemyBullet, "EnemyBullet", HOST_FIELD(Speed));
