/*
 * Shifts the shot by Speed units per second, whatever the frame rate.
 */
#include "game/play/enemies/enemy_bullet.hpp"

#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

void EnemyBullet::OnUpdate() { Transform().Translate({-Speed * GameObject().GetEngine().DeltaTime(), 0, 0}); }

HOST_REGISTER(EnemyBullet, "EnemyBullet", HOST_FIELD(Speed));
