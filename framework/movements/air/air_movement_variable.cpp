/*
 * Makes a jump whose height depends on how long the button stays down. DoJump launches at the
 * speed for minJumpHeight and opens a hold window in jumpHeldTimer. MoveInY raises the target
 * height while the button is held, and gravity finishes the rise once it is released or the window
 * ends. The same timer tells WantsJump whether the button was let go before an air jump. HeroHooks
 * can override the facing, the horizontal input and the animation state.
 */
#include "framework/movements/air/air_movement_variable.hpp"

#include <algorithm>

#include "framework/movements/air/detail/air_jump.hpp"
#include "framework/core/character.hpp"
#include "framework/core/hero_hooks.hpp"
#include "framework/input/input.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(AirMovement_Variable, "Kinetra::AirMovement_Variable", HOST_BASE(AirMovement),
              HOST_FIELD(airSpeed), HOST_FIELD(minJumpHeight), HOST_FIELD(maxJumpHeight),
              HOST_FIELD(maxJumpAccelerationTime), HOST_FIELD(relativeJumpGravity),
              HOST_FIELD(groundedLeeway), HOST_FIELD(jumpWhenButtonHeld), HOST_FIELD(canDoubleJump),
              KINETRA_TAG(airSpeed, "agility"), KINETRA_TAG(airSpeed, "speedLimit"),
              KINETRA_TAG(maxJumpHeight, "agility"), KINETRA_TAG(maxJumpHeight, "jumpHeight"),
              KINETRA_TAG(canDoubleJump, "canDoubleJump"));

std::vector<MovementVariable> AirMovement_Variable::DefaultMovementData() {
    // The two bool slots keep the initial value of a fresh MovementVariable.
    std::vector<MovementVariable> d(MovementVariableCount);
    d[AirSpeedIndex].floatValue = DefaultAirSpeed;
    d[MinJumpHeightIndex].floatValue = DefaultMinJumpHeight;
    d[MaxJumpHeightIndex].floatValue = DefaultMaxJumpHeight;
    d[MaxJumpAccelerationTimeIndex].floatValue = DefaultMaxJumpAccelerationTime;
    d[JumpRelativeGravityIndex].floatValue = DefaultRelativeJumpGravity;
    d[GroundedLeewayIndex].floatValue = DefaultGroundedLeeway;
    return d;
}

Movement* AirMovement_Variable::Init(Character* c) {
    AssignReferences(c);
    // This speed covers only the lowest jump; holding the button adds the rest in MoveInY. The
    // settings must be filled in first.
    initialVelocity = TakeOffSpeed(minJumpHeight);
    return this;
}

Movement* AirMovement_Variable::Init(Character* c, std::vector<MovementVariable>& movementData) {
    // Longer data is accepted. Shorter data is logged, the settings keep their values and the
    // character is still bound.
    if (movementData.size() < static_cast<size_t>(MovementVariableCount)) {
        Host::Log::Error("Invalid movement data.");
    } else {
        airSpeed = movementData[AirSpeedIndex].floatValue;
        minJumpHeight = movementData[MinJumpHeightIndex].floatValue;
        maxJumpHeight = movementData[MaxJumpHeightIndex].floatValue;
        maxJumpAccelerationTime = movementData[MaxJumpAccelerationTimeIndex].floatValue;
        relativeJumpGravity = movementData[JumpRelativeGravityIndex].floatValue;
        groundedLeeway = movementData[GroundedLeewayIndex].floatValue;
        jumpWhenButtonHeld = movementData[JumpWhenButtonHeldIndex].boolValue;
        canDoubleJump = movementData[CanDoubleJumpIndex].boolValue;
    }
    return Init(c);
}

float AirMovement_Variable::TakeOffSpeed(float height) const {
    return detail::TakeOffSpeed(character, relativeJumpGravity, height);
}

float AirMovement_Variable::CurrentGravity() const {
    return detail::JumpGravity(*character, relativeJumpGravity);
}

Kinetra::AnimationState AirMovement_Variable::AnimationState() const {
    if (HeroHooks::Current().IsHurt()) return Kinetra::AnimationState::NONE;
    if (showJumpStartedAnimation) return Kinetra::AnimationState::JUMP;
    return character->Velocity().y >= 0 ? Kinetra::AnimationState::AIRBORNE : Kinetra::AnimationState::FALL;
}

int AirMovement_Variable::FacingDirection() const {
    // Tested before the character, so the skateboard faces right even without one.
    if (HeroHooks::Current().IsSkateBoard()) return 1;
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in ? in->HorizontalAxisDigital() : 0;
}

void AirMovement_Variable::LosingControl() {
    jumpCount = 0;
    jumpStart = false;
}

bool AirMovement_Variable::WantsJump() {
    if (!Enabled()) return false;
    Kinetra::Input* in = character->Input();
    if (!in) return false;
    const ButtonState jump = in->JumpButton();
    if (jumpCount == 0 && character->TimeSinceGroundedOrOnLadder() <= groundedLeeway &&
        (jump == ButtonState::DOWN || (jump == ButtonState::HELD && jumpWhenButtonHeld)))
        return !jumpStart;
    // MoveInY sets jumpHeldTimer to 0 when it sees the button up, so the press for an air jump has
    // to follow a release. A count of 0 past the leeway also comes here, which lets a fall off a
    // ledge start an air jump.
    return canDoubleJump && jumpCount <= 1 && jump == ButtonState::DOWN && jumpHeldTimer == 0;
}

void AirMovement_Variable::DoJump() {
    jumpStart = true;
    // This frame's ground contact, not the character's grounded leeway: a jump made shortly
    // after leaving the ground counts as the air jump.
    jumpCount = character->RawGrounded() ? 1 : 2;
    character->SetVelocityY(initialVelocity);
    // Opens the hold window; MoveInY measures the rise from the height stored next.
    jumpHeldTimer = maxJumpAccelerationTime;
    startingYPosition = character->Transform().Position().y;
    actualMaxJumpHeight = maxJumpHeight;
}

void AirMovement_Variable::DoOverridenJump(float newHeight, int) {
    jumpStart = true;
    character->SetVelocityY(TakeOffSpeed(newHeight));
    jumpHeldTimer = maxJumpAccelerationTime;
    startingYPosition = character->Transform().Position().y;
    // Makes a held button climb towards newHeight instead of maxJumpHeight.
    actualMaxJumpHeight = newHeight;
}

void AirMovement_Variable::DoMove() {
    if (jumpStart) {
        // The start phase, in which ForceMaintainControl is true, ends with the leeway or with the
        // rise, whichever comes first.
        if (character->TimeSinceGroundedOrOnLadder() > groundedLeeway || character->Velocity().y <= 0) {
            jumpStart = false;
            showJumpStartedAnimation = false;
        } else {
            showJumpStartedAnimation = true;
        }
    }
    detail::MoveFromInput(*this, *character);
}

void AirMovement_Variable::MoveInX(float, int horizontalAxisDigital, int) {
    const float dt = TimeManager::FrameTime();
    // On the skateboard the axis is ignored, so even a left input moves right.
    if (HeroHooks::Current().IsSkateBoard() || horizontalAxisDigital == 1) {
        character->SetVelocityX(airSpeed);
        character->Translate(airSpeed * dt, 0, true);
    } else if (horizontalAxisDigital == -1) {
        character->SetVelocityX(-airSpeed);
        character->Translate(-airSpeed * dt, 0, true);
    } else {
        character->SetVelocityX(0);
    }
}

void AirMovement_Variable::MoveInY() {
    const float dt = TimeManager::FrameTime();
    const float g = character->DefaultGravity();
    float vy = character->Velocity().y;
    // Gravity is left out on the ground unless the body is rising, so a launch made while still in
    // contact is slowed as usual.
    if (!(character->RawGrounded() && vy <= 0)) {
        // With gravity -9.8, scale 1.5 and a frame of 0.02 s, a rise loses 0.294 and a fall gains
        // 0.196.
        vy += vy < 0 ? g * dt : g * relativeJumpGravity * dt;
        character->SetVelocityY(vy);
        vy = character->Velocity().y;
    }

    Kinetra::Input* in = character->Input();
    const ButtonState jump = in ? in->JumpButton() : ButtonState::NONE;
    const bool pressed = jump == ButtonState::DOWN || jump == ButtonState::HELD;
    if (pressed && jumpHeldTimer > 0 && vy > 0) {
        // Re-aim the rise every frame at a peak that climbs while the button is held.
        jumpHeldTimer -= dt;
        // An open window means maxJumpAccelerationTime was above 0 at launch, which keeps the
        // division defined; the clamp covers the last frame, when the timer can drop below 0.
        const float t =
            std::clamp((maxJumpAccelerationTime - jumpHeldTimer) / maxJumpAccelerationTime, 0.0f, 1.0f);
        // With heights 0.75 and 2.5 and a window of 0.25 s, 0.1 s of holding gives t = 0.4 and a
        // target of 1.45; after a rise of 0.45 the remaining 1.0 sets the speed.
        const float target = minJumpHeight + (actualMaxJumpHeight - minJumpHeight) * t;
        const float remaining = target - (character->Transform().Position().y - startingYPosition);
        character->SetVelocityY(remaining < 0 ? 0.0f : TakeOffSpeed(remaining));
    } else if (!pressed) {
        jumpHeldTimer = 0; // a release ends the window of this jump for good
    }
    character->Translate(0, character->Velocity().y * dt, true);
}

} // namespace Kinetra
