/*
 * Drives a walk by acceleration and drag, with walkSpeed as a ceiling that input can push past
 * only while run is pressed. Each DoMove starts from the velocity stored on the character, applies
 * drag, adds the input's force, limits the result and writes it back. AnimationState reads that
 * same stored velocity, so the animation follows the real speed and not the button.
 */
#include "framework/movements/ground/ground_movement_physics_with_run.hpp"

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

HOST_REGISTER(GroundMovement_PhysicsWithRun, "Kinetra::GroundMovement_PhysicsWithRun", HOST_BASE(GroundMovement_Physics),
              HOST_FIELD(walkSpeed), KINETRA_TAG(walkSpeed, "agility"));

Movement* GroundMovement_PhysicsWithRun::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    useAnalogueInput = false; // this walk reads the digital input only
    // A list that is too short leaves the fields as they were, and the movement is still returned.
    if (movementData.size() >= static_cast<size_t>(MovementVariableCount)) {
        ReadPhysicsSlots(movementData, false);
        walkSpeed = movementData[WalkSpeedIndex].FloatValue();
    } else {
        Host::Log::Error("Invalid movement data.");
    }
    return this;
}

void GroundMovement_PhysicsWithRun::ApplySlopeForce() {
    if (!character) return;
    const float a = character->SlopeActualRotation();
    // The angle is in degrees, so it is converted for sin. With gravity -10, a factor of 1 and a
    // 30 degree slope the force is -5.
    if (a != 0) AddSlopeForce(character->Gravity() * std::sin(a * Host::Mathf::Deg2Rad) * slopeAccelerationFactor);
}

void GroundMovement_PhysicsWithRun::DoMove() {
    if (!character) return;
    const float dt = TimeManager::FrameTime();
    float vx = Drag(character->Velocity().x);
    const int h = DigitalInput();
    if (std::fabs(acceleration * static_cast<float>(h)) > ignoreForce) {
        Kinetra::Input* in = character->Input();
        const ButtonState run = in ? in->RunButton() : ButtonState::NONE;
        if (run == ButtonState::DOWN || run == ButtonState::HELD) {
            vx += acceleration * static_cast<float>(h) * dt;
            hasAppliedForce = true;
        } else if (std::fabs(vx) < walkSpeed) {
            // The clamp belongs to this branch only. With walkSpeed 4, a speed of 3.9 plus a step
            // of 0.4 ends at 4, while a speed of 6 left over from a run is not cut to 4 at once.
            vx += acceleration * static_cast<float>(h) * dt;
            hasAppliedForce = true;
            vx = std::clamp(vx, -walkSpeed, walkSpeed);
        }
        // Faster than walking without run: coasts down under drag.
    }
    vx = Quiesce(std::clamp(vx, -maxSpeed, maxSpeed));
    character->SetVelocityX(vx);
    if (std::fabs(vx) > quiesceSpeed) character->Translate(vx * dt, 0, false);
    // The flag lasts for one step: Quiesce above can see it, and the next step starts without it.
    hasAppliedForce = false;
}

Kinetra::AnimationState GroundMovement_PhysicsWithRun::AnimationState() const {
    const bool running = character && std::fabs(character->Velocity().x) > walkSpeed;
    return MomentumState(running ? Kinetra::AnimationState::RUN : Kinetra::AnimationState::WALK);
}

} // namespace Kinetra
