#include "game/play/enemies/bullet_enemy_grenade.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/play/hero/torvik.hpp"
#include "host/core/engine.hpp"
#include "host/physics/physics2d.hpp"
#include "host/core/registry.hpp"

bool BulletEnemyGrenade::LaunchVelocity(Host::Vector2 from, Host::Vector2 to, float angleDegrees, float g, float side,
                                        Host::Vector2& velocity) {
    const float theta = std::min(angleDegrees, kMaxAngle) * std::numbers::pi_v<float> / 180;
    const float d = std::fabs(to.x - from.x);
    const float h = from.y - to.y;
    const float v = (1 / std::cos(theta)) * std::sqrt(0.5f * g * d * d / (d * std::tan(theta) + h));
    const Host::Vector2 out{side * v * std::cos(theta), v * std::sin(theta)};
    // Target too high for this angle (or exactly level with no distance): no speed to give.
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) return false;
    velocity = out;
    return true;
}

void BulletEnemyGrenade::Move(Pelmora::RayDirection direction) {
    Host::Rigidbody2D* body = rigid.Get();
    // Found, never made: a stone thrown in a level without a hero has nothing to aim at.
    Torvik* hero = GameObject().GetEngine().FindObjectOfType<Torvik>();
    if (!body || !hero) return;
    const Host::Transform* character = hero->Transform().Parent();
    const Host::Vector3 t = character ? character->Position() : hero->Transform().Position();
    const Host::Vector3 s = Transform().Position();
    const float g = Host::Physics2D::Gravity().Magnitude();
    const float side = direction == Pelmora::RayDirection::Left ? -1.0f : 1.0f;
    Host::Vector2 velocity;
    if (LaunchVelocity({s.x, s.y}, {t.x, t.y}, InitialAngle, g, side, velocity)) body->Velocity(velocity);
}

HOST_REGISTER(BulletEnemyGrenade, "BulletEnemyGrenade", HOST_FIELD(InitialAngle));
