#pragma once

namespace Kinetra {

class AirMovement;
class Character;

// Jump arithmetic and the input step that the air movements share. A jump rises under the
// character's gravity scaled by the movement's relative jump gravity and falls under the
// plain gravity.
namespace detail {

// Take-off speed that rises `height`; without a character the standard -9.8 gravity counts.
// A negative height or an upward gravity gives 0.
float TakeOffSpeed(const Character* c, float relativeJumpGravity, float height);

// The scaled gravity while the character rises (or stands still in y), the plain one as it falls.
float JumpGravity(const Character& c, float relativeJumpGravity);

// Moves `m` in x by the character's input (at rest when it has none), then in y.
void MoveFromInput(AirMovement& m, Character& c);

} // namespace detail
} // namespace Kinetra
