/*
 * Supplies the launch speed, the choice of gravity and the per-frame input step to the air
 * movements.
 */
#include "framework/movements/air/detail/air_jump.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/movement/air_movement.hpp"
#include "framework/core/character.hpp"
#include "framework/input/input.hpp"

namespace Kinetra::detail {

float TakeOffSpeed(const Character* c, float relativeJumpGravity, float height) {
    // Solves v = sqrt(2 * |g| * height): gravity -9.8, scale 1.5 and height 0.75 give sqrt(22.05),
    // about 4.7.
    const float g = c ? c->DefaultGravity() : -9.8f;
    // 0 rather than NaN keeps the body finite.
    return std::sqrt(std::max(0.0f, -2 * g * relativeJumpGravity * height));
}

float JumpGravity(const Character& c, float relativeJumpGravity) {
    const float g = c.DefaultGravity();
    return c.Velocity().y >= 0 ? g * relativeJumpGravity : g;
}

void MoveFromInput(AirMovement& m, Character& c) {
    Kinetra::Input* in = c.Input();
    if (in)
        m.MoveInX(in->HorizontalAxis(), in->HorizontalAxisDigital(), static_cast<int>(in->RunButton()));
    else
        m.MoveInX(0, 0, 0);
    // Runs without input too, so the body keeps rising or falling.
    m.MoveInY();
}

} // namespace Kinetra::detail
