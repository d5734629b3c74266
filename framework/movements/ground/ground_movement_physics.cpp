/*
 * Moves the character with momentum: each move takes the stored velocity, applies drag and input
 * force, limits it, and stores it again before translating. MomentumStep does the calculation and
 * DoMove the moving. ApplySlopeForce adds to the same velocity between moves, and hasAppliedForce
 * tells Quiesce that a force acted, so that a slow start is not taken for a body coming to rest.
 */
#include "framework/movements/ground/ground_movement_physics.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/input.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/core/log.hpp"
#include "host/core/math.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_Physics, "Kinetra::GroundMovement_Physics", HOST_BASE(GroundMovement), HOST_FIELD(friction),
              HOST_FIELD(useAnalogueInput), HOST_FIELD(slopeAccelerationFactor), HOST_FIELD(quiesceSpeed),
              HOST_FIELD(ignoreForce), HOST_FIELD(acceleration), HOST_FIELD(maxSpeed), HOST_FIELD(stickToGround),
              KINETRA_TAG(acceleration, "agility"), KINETRA_TAG(acceleration, "acceleration"), KINETRA_TAG(maxSpeed, "agility"),
              KINETRA_TAG(maxSpeed, "speedLimit"), KINETRA_TAG(maxSpeed, "groundSpeedLimit"), KINETRA_TAG(friction, "friction"));

Movement* GroundMovement_Physics::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    if (!ReadPhysicsSlots(movementData)) Host::Log::Error("Invalid movement data.");
    return this;
}

bool GroundMovement_Physics::ReadPhysicsSlots(const std::vector<MovementVariable>& d, bool readAnalogue) {
    // The size is checked before the first write, so the settings are never half replaced.
    if (d.size() < static_cast<size_t>(MovementVariableCount)) return false;
    friction = d[FrictionIndex].FloatValue();
    // With readAnalogue false the slot still counts towards the size, but useAnalogueInput is left
    // alone.
    if (readAnalogue) useAnalogueInput = d[UseAnalogueIndex].BoolValue();
    slopeAccelerationFactor = d[SlopeAccelerationIndex].FloatValue();
    quiesceSpeed = d[QuiesceSpeedIndex].FloatValue();
    ignoreForce = d[IgnoreForceIndex].FloatValue();
    acceleration = d[AccelerationIndex].FloatValue();
    maxSpeed = d[MaxSpeedIndex].FloatValue();
    stickToGround = d[StickToGroundIndex].BoolValue();
    return true;
}

int GroundMovement_Physics::DigitalInput() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in ? in->HorizontalAxisDigital() : 0;
}

float GroundMovement_Physics::AnalogueInput() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in ? in->HorizontalAxis() : 0;
}

// Needs a character; the callers here check for one first.
float GroundMovement_Physics::SurfaceFriction() const {
    const float f = character->Friction();
    return f == -1 ? friction : f;
}

float GroundMovement_Physics::Drag(float vx, float factor) const {
    // At speed 8, friction 5 and factor 1, a frame of 0.02 s gives 8 - 0.8 = 7.2. Once friction ×
    // factor × dt exceeds 1 the sign would flip, and the result is 0 instead of a push backwards.
    const float next = vx - vx * SurfaceFriction() * factor * TimeManager::FrameTime();
    return (next > 0) != (vx > 0) ? 0 : next;
}

void GroundMovement_Physics::AddSlopeForce(float force) {
    if (std::fabs(force) <= ignoreForce) return;
    character->SetVelocityX(character->Velocity().x + force * TimeManager::FrameTime());
    hasAppliedForce = true;
}

// A body that rotates to slopes uses its actual rotation, one that does not uses the target
// rotation with the sign reversed. With the default slopeAccelerationFactor of 0 the force is 0,
// and AddSlopeForce drops it.
void GroundMovement_Physics::ApplySlopeForce() {
    if (!character) return;
    const float actual = character->SlopeActualRotation();
    const float target = character->SlopeTargetRotation();
    if (character->rotateToSlopes && actual != 0)
        AddSlopeForce(character->Gravity() * std::sin(actual * Host::Mathf::Deg2Rad) * slopeAccelerationFactor);
    else if (!character->rotateToSlopes && character->calculateSlopes && target != 0)
        AddSlopeForce(character->Gravity() * std::sin(-target * Host::Mathf::Deg2Rad) * slopeAccelerationFactor);
}

float GroundMovement_Physics::Quiesce(float vx) const {
    // Without the force test a body could be stuck at rest: acceleration 40 over 0.01 s adds 0.4,
    // which is below the default 0.5 and would be zeroed every frame.
    return !hasAppliedForce && vx != 0 && std::fabs(vx) < quiesceSpeed ? 0 : vx;
}

float GroundMovement_Physics::MomentumStep() {
    float vx = Drag(character->Velocity().x);
    const int h = DigitalInput();
    // The threshold is tested with the digital direction, so the strength of an analogue push does
    // not count here.
    if (std::fabs(acceleration * static_cast<float>(h)) > ignoreForce) {
        const float input = useAnalogueInput ? AnalogueInput() : static_cast<float>(h);
        vx += input * acceleration * TimeManager::FrameTime();
        hasAppliedForce = true;
    }
    // Clamping after the input also trims speed gained from a slope force.
    vx = std::clamp(vx, -maxSpeed, maxSpeed);
    return Quiesce(vx);
}

void GroundMovement_Physics::DoMove() {
    if (!character) return;
    const float vx = MomentumStep();
    character->SetVelocityX(vx);
    character->Translate(vx * TimeManager::FrameTime(), 0, false);
    // Cleared after MomentumStep has used it, so that a slope force added later marks the next
    // move.
    hasAppliedForce = false;
}

void GroundMovement_Physics::PostCollisionDoMove() {
    if (Enabled() && stickToGround) SnapToGround();
}

Kinetra::AnimationState GroundMovement_Physics::MomentumState(Kinetra::AnimationState moving) const {
    const float vx = character ? character->Velocity().x : 0;
    if (std::fabs(vx) < quiesceSpeed) return Kinetra::AnimationState::IDLE;
    const int h = DigitalInput();
    if (h == 0) return Kinetra::AnimationState::SLIDE;
    // Input against the motion, such as h = -1 at a velocity of 3, shows as a change of direction.
    if ((h > 0) != (vx > 0)) return Kinetra::AnimationState::SLIDE_DIR_CHANGE;
    return moving;
}

Kinetra::AnimationState GroundMovement_Physics::AnimationState() const {
    return MomentumState(Kinetra::AnimationState::WALK);
}

// Follows the input, not the velocity, so the body already faces the new way while it still skids
// the old way.
int GroundMovement_Physics::FacingDirection() const { return DigitalInput(); }

} // namespace Kinetra
