/*
 * Drives a jump to a fixed height by steering at a stored peak instead of letting gravity shape
 * the rise. DoJump or DoOverridenJump sets the launch speed, expectedJumpPeak and jumpCount.
 * DoMove then goes through MoveFromInput to MoveInY, which recomputes the speed from the height
 * still missing until the peak is reached and plain gravity takes over. WantsJump reads jumpCount
 * and jumpStart, which LosingControl clears. The derived movement at the end feeds in the faced
 * direction in place of the input axis.
 */
#include "framework/movements/air/air_movement_digital.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/movements/air/detail/air_jump.hpp"
#include "framework/core/character.hpp"
#include "framework/input/input.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(AirMovement_Digital, "Kinetra::AirMovement_Digital", HOST_BASE(AirMovement),
              HOST_FIELD(airSpeed), HOST_FIELD(jumpHeight), HOST_FIELD(relativeJumpGravity),
              HOST_FIELD(groundedLeeway), HOST_FIELD(canDoubleJump), HOST_FIELD(doubleJumpHeight),
              HOST_FIELD(jumpWhenButtonHeld), HOST_FIELD(maxDoubleJumpCount),
              KINETRA_TAG(airSpeed, "agility"), KINETRA_TAG(airSpeed, "speedLimit"),
              KINETRA_TAG(jumpHeight, "agility"), KINETRA_TAG(jumpHeight, "jumpHeight"),
              KINETRA_TAG(doubleJumpHeight, "agility"), KINETRA_TAG(doubleJumpHeight, "jumpHeight"),
              KINETRA_TAG(doubleJumpHeight, "doubleJumpHeight"), KINETRA_TAG(canDoubleJump, "canDoubleJump"),
              KINETRA_TAG(maxDoubleJumpCount, "maxDoubleJumpCount"));

std::vector<MovementVariable> AirMovement_Digital::DefaultMovementData() {
    // Slots not written here, such as JumpWhenButtonHeldIndex and MaxDoubleJumpCountIndex, keep
    // the initial value of a fresh MovementVariable.
    std::vector<MovementVariable> d(MovementVariableCount);
    d[AirSpeedIndex].floatValue = DefaultAirSpeed;
    d[JumpHeightIndex].floatValue = DefaultJumpHeight;
    d[JumpRelativeGravityIndex].floatValue = DefaultRelativeJumpGravity;
    d[GroundedLeewayIndex].floatValue = DefaultGroundedLeeway;
    d[CanDoubleJumpIndex].boolValue = DefaultCanDoubleJump;
    d[DoubleJumpHeightIndex].floatValue = DefaultDoubleJumpHeight;
    return d;
}

Movement* AirMovement_Digital::Init(Character* c) {
    AssignReferences(c);
    // TakeOffSpeed reads the character's gravity and the settings, so both must be in place before
    // these speeds are worked out.
    initialVelocity = TakeOffSpeed(jumpHeight);
    doubleJumpInitialVelocity = TakeOffSpeed(doubleJumpHeight);
    return this;
}

Movement* AirMovement_Digital::Init(Character* c, std::vector<MovementVariable>& movementData) {
    // The slot count must match exactly. On a mismatch the settings keep their earlier values and
    // the character is still bound below.
    if (movementData.size() != static_cast<size_t>(MovementVariableCount)) {
        const std::string& full = ClassName();
        const size_t colon = full.rfind("::");
        const std::string shortName = colon == std::string::npos ? full : full.substr(colon + 2);
        Host::Log::Error("Invalid movement data (GO: " + GameObject().Name() + "  Movement: " + shortName +
                         ")");
    } else {
        airSpeed = movementData[AirSpeedIndex].floatValue;
        jumpHeight = movementData[JumpHeightIndex].floatValue;
        relativeJumpGravity = movementData[JumpRelativeGravityIndex].floatValue;
        groundedLeeway = movementData[GroundedLeewayIndex].floatValue;
        canDoubleJump = movementData[CanDoubleJumpIndex].boolValue;
        doubleJumpHeight = movementData[DoubleJumpHeightIndex].floatValue;
        jumpWhenButtonHeld = movementData[JumpWhenButtonHeldIndex].boolValue;
        maxDoubleJumpCount = movementData[MaxDoubleJumpCountIndex].intValue;
    }
    Init(c);
    AddGravityFlipHandler();
    return this;
}

float AirMovement_Digital::TakeOffSpeed(float height) const {
    return detail::TakeOffSpeed(character, relativeJumpGravity, height);
}

float AirMovement_Digital::FlipSign() const {
    return character->IsGravityFlipped() ? -1.0f : 1.0f;
}

float AirMovement_Digital::CurrentGravity() const {
    return detail::JumpGravity(*character, relativeJumpGravity);
}

Kinetra::AnimationState AirMovement_Digital::AnimationState() const {
    // DoMove sets the mark again on each step while jumpStart holds, so JUMP can be returned in
    // several frames of one jump. AnimationPriority reads the same mark and falls from 5 to 0 once
    // it is cleared here.
    if (showJumpStartedAnimation) {
        showJumpStartedAnimation = false;
        return Kinetra::AnimationState::JUMP;
    }
    return character->Velocity().y >= 0 ? Kinetra::AnimationState::AIRBORNE : Kinetra::AnimationState::FALL;
}

int AirMovement_Digital::FacingDirection() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    const int digital = in ? in->HorizontalAxisDigital() : 0;
    return character && character->IsGravityFlipped() ? -digital : digital;
}

void AirMovement_Digital::LosingControl() {
    jumpCount = 0;
    jumpStart = false;
}

bool AirMovement_Digital::WantsJump() {
    if (!Enabled()) return false;
    Kinetra::Input* in = character->Input();
    if (!in) return false;
    // The first jump may come up to groundedLeeway after leaving the ground. Later jumps, or a
    // first one after that time, must pass the double jump tests: with a limit of 2, a count of 1
    // passes and a count of 2 is refused.
    const bool groundWindow = jumpCount == 0 && character->TimeSinceGroundedOrOnLadder() <= groundedLeeway;
    if (!groundWindow) {
        if (!canDoubleJump) return false;
        if (maxDoubleJumpCount != -1 && jumpCount >= maxDoubleJumpCount) return false;
    }
    const ButtonState jump = in->JumpButton();
    // jumpStart blocks a second launch while the last one is still in its start phase.
    if (jump == ButtonState::DOWN) return !jumpStart;
    // A held button repeats the jump only on real ground contact, not within the leeway.
    if (jumpCount == 0 && character->RawGrounded() && jumpWhenButtonHeld && jump == ButtonState::HELD)
        return !jumpStart;
    return false;
}

bool AirMovement_Digital::WantsAirControl() {
    // A movement that is not the character's default asks for control from its jump until ground
    // contact.
    return character->DefaultAirMovement() != this && jumpCount >= 1 && !character->RawGrounded();
}

void AirMovement_Digital::DoJump() {
    initialVelocity = TakeOffSpeed(jumpHeight);
    ++jumpCount;
    jumpStart = true;
    bool airJump;
    if (character->TimeSinceGroundedOrOnLadder() > groundedLeeway) {
        // Leaving a ledge without jumping spends the ground jump: the count goes from 0 to 1 above
        // and to 2 here, so with a limit of 2 no further air jump follows.
        jumpCount = std::max(jumpCount, 2);
        airJump = true;
    } else {
        airJump = jumpCount >= 2;
    }
    // With a limit of 1 that late jump has count 2, so it uses jumpHeight rather than
    // doubleJumpHeight.
    if (airJump && maxDoubleJumpCount != -1 && jumpCount > maxDoubleJumpCount) airJump = false;

    const float y = character->Transform().Position().y;
    if (airJump) {
        // The peak is a world position, so under flipped gravity it lies below the body; the
        // launch speed stays positive either way.
        expectedJumpPeak = y + FlipSign() * doubleJumpHeight;
        character->SetVelocityY(doubleJumpInitialVelocity);
    } else {
        expectedJumpPeak = y + FlipSign() * jumpHeight;
        character->SetVelocityY(initialVelocity);
    }
}

void AirMovement_Digital::DoOverridenJump(float newHeight, int newJumpCount) {
    jumpStart = true;
    // MoveInY steers to the peak only for a count of at least 1; with 0 the body rises under plain
    // gravity alone.
    jumpCount = newJumpCount;
    expectedJumpPeak = character->Transform().Position().y + FlipSign() * newHeight;
    character->SetVelocityY(TakeOffSpeed(newHeight));
}

void AirMovement_Digital::DoMove() {
    if (jumpStart) {
        // The start phase ends when the leeway has run out or the rise is over; until then
        // ForceMaintainControl keeps an enabled movement in control.
        if (character->TimeSinceGroundedOrOnLadder() > groundedLeeway || character->Velocity().y <= 0)
            jumpStart = false;
        showJumpStartedAnimation = true;
    }
    detail::MoveFromInput(*this, *character);
}

void AirMovement_Digital::MoveInX(float, int horizontalAxisDigital, int) {
    if (horizontalAxisDigital == 0) {
        character->SetVelocityX(0);
        return;
    }
    const float vx = static_cast<float>(horizontalAxisDigital) * FlipSign() * airSpeed;
    character->SetVelocityX(vx);
    character->Translate(vx * TimeManager::FrameTime(), 0, false);
}

void AirMovement_Digital::MoveInY() {
    const float dt = TimeManager::FrameTime();
    // Clears the fall speed on the ground, so standing adds one frame of gravity at a time instead
    // of building up speed.
    if (character->RawGrounded() && character->Velocity().y <= 0 && !jumpStart) character->SetVelocityY(0);

    const bool flipped = character->IsGravityFlipped();
    const float y = character->Transform().Position().y;
    const bool belowPeak = flipped ? y > expectedJumpPeak : y < expectedJumpPeak;
    if (character->Velocity().y > 0 && jumpCount >= 1 && belowPeak) {
        // Aims at the missing height afresh each frame: with gravity -9.8 and scale 1, 2 units
        // left need about 6.26, and after a frame of 0.02 s the 1.875 left need about 6.06.
        float v = TakeOffSpeed(std::fabs(expectedJumpPeak - y));
        // Keeps the rise from stalling short of the peak. With no time passing (a time scale
        // of 0) no speed moves the body, so the floor would only make the speed infinite.
        if (dt > 0 && v * dt < MinimumRisePerFrame) v = MinimumRisePerFrame / dt;
        character->SetVelocityY(v);
    } else {
        character->SetVelocityY(character->Velocity().y + character->DefaultGravity() * dt);
    }
    character->Translate(0, character->Velocity().y * dt, true);
}

void AirMovement_Digital::HandleGravityFlipped(Host::Object*) {
    // A limit of 2 gives a count of 3, which WantsJump refuses. The peak at the current height
    // makes belowPeak false, so MoveInY goes over to gravity.
    jumpCount = maxDoubleJumpCount == -1 ? 1 : maxDoubleJumpCount + 1;
    expectedJumpPeak = character->Transform().Position().y;
}

} // namespace Kinetra

// ---- AirMovement_DigitalInFacingDirection

HOST_REGISTER(AirMovement_DigitalInFacingDirection, "AirMovement_DigitalInFacingDirection",
              HOST_BASE(Kinetra::AirMovement_Digital));

void AirMovement_DigitalInFacingDirection::GainControl() {
    facingDirection = character->LastFacedDirection();
}

void AirMovement_DigitalInFacingDirection::DoJump() {
    facingDirection = character->LastFacedDirection();
    AirMovement_Digital::DoJump();
}

void AirMovement_DigitalInFacingDirection::MoveInX(float, int, int) {
    const Kinetra::RaycastType facedSide = character->LastFacedDirection() == -1
                                               ? Kinetra::RaycastType::SIDE_LEFT
                                               : Kinetra::RaycastType::SIDE_RIGHT;
    // A wall turns facingDirection, which FacingDirection reports; this step still moves by the
    // character's last faced direction.
    if (CheckSideCollisions(*character, 1, facedSide)) facingDirection = -facingDirection;
    AirMovement_Digital::MoveInX(0, character->LastFacedDirection(), 0);
}
