#pragma once
#include "game/play/foundation/game_base.hpp"
#include "game/play/util/pelmora_ray_cast.hpp"
#include "host/core/math.hpp"

// The boss's stone (tag "BulletEnemy"), pooled as "stone_bullet": launched at `InitialAngle`
// above the horizontal with the speed whose arc passes through the hero.
class BulletEnemyGrenade : public GameBase {
public:
    static constexpr float kMaxAngle = 89; // at 90 degrees no arc reaches anything to the side

    float InitialAngle = 45; // degrees

    // Launches toward the hero; Left and Right are the meaningful directions. When no arc at
    // this angle reaches the hero (or there is no hero) the stone is not launched.
    void Move(Pelmora::RayDirection direction);

    // The launch velocity from `from` to `to` at `angleDegrees` under gravity `g` toward
    // `side` (-1 left, +1 right); false when no finite speed exists.
    static bool LaunchVelocity(Host::Vector2 from, Host::Vector2 to, float angleDegrees, float g, float side,
                               Host::Vector2& velocity);
};
