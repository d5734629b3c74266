/*
 * Extends the momentum walk with two exclusive states for steep slopes: a timed slide back down
 * and an automatic loop. DoMove applies gravity in the body's frame, works out the horizontal
 * velocity by the current state, moves, and then lets UpdateLoopState choose the state for the
 * next move. A non-zero autoLoopDirection marks a loop and a positive slideDownTimer a slide.
 * OnUpdate runs the timer down, and ForceMaintainControl holds on to control during both.
 */
#include "framework/movements/ground/ground_movement_physics_with_loop.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/math.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_PhysicsWithLoop, "Kinetra::GroundMovement_PhysicsWithLoop",
              HOST_BASE(GroundMovement_Physics), HOST_FIELD(loopSpeed), HOST_FIELD(slideDownTime));

Movement* GroundMovement_PhysicsWithLoop::Init(Character* c, std::vector<MovementVariable>& movementData) {
    GroundMovement_Physics::Init(c, movementData);
    // The base Init needs 8 slots and this one 10, so with 8 or 9 the shared settings are read
    // while loopSpeed and slideDownTime stay as they were.
    if (movementData.size() >= static_cast<size_t>(MovementVariableCount)) {
        loopSpeed = movementData[LoopSpeedIndex].FloatValue();
        slideDownTime = movementData[SlideTimeIndex].FloatValue();
    } else {
        Host::Log::Error("Invalid movement data.");
    }
    return this;
}

float GroundMovement_PhysicsWithLoop::Slope() const { return character ? character->SlopeActualRotation() : 0; }

void GroundMovement_PhysicsWithLoop::ApplySlopeForce() {
    const float a = Slope();
    // No slope force acts during a loop, so gravity along the slope cannot stall it.
    if (!character || a == 0 || autoLoopDirection != 0) return;
    const float g = character->DefaultGravity() * slopeAccelerationFactor;
    // At 30 degrees the force is half of g. Past 90 degrees the sine would shrink again, so full g
    // is kept.
    AddSlopeForce(a > 90 ? g : (a < -90 ? -g : g * std::sin(a * Host::Mathf::Deg2Rad)));
}

void GroundMovement_PhysicsWithLoop::DoMove() {
    if (!character) return;
    const float dt = TimeManager::FrameTime();
    // Gravity in the body's own frame, so that on a loop "down" turns with the body.
    character->SetVelocityY(character->Velocity().y + character->DefaultGravity() * dt);
    character->Translate(0, character->Velocity().y * dt, false);

    const int h = DigitalInput();
    const float slope = std::fabs(Slope());
    float vx = character->Velocity().x;
    bool clamp = true;
    if (autoLoopDirection != 0) {
        // Set so that Quiesce does not stop a slow loop; input and drag are skipped in this state.
        hasAppliedForce = true; // a loop carries on under its own momentum
    } else if (slideDownTimer > 0) {
        // Moving the way the slide goes: stopped on a wall-steep slope, dragged harder the steeper it is.
        const bool downhill = (slideDownDirection == 1 && vx > 0) || (slideDownDirection == -1 && vx < 0);
        // At friction 5 and 0.02 s a slope of 65 degrees (factor 5) halves the speed each frame,
        // while 85 degrees (factor 20) stops it through the sign check in Drag.
        if (downhill && slope >= 90) vx = 0;
        else if (downhill) vx = Drag(vx, slope > 80 ? 20.0f : (slope > 70 ? 10.0f : (slope > 60 ? 5.0f : 1.0f)));
    } else {
        // Measured before drag. A body at 10 with maxSpeed 8 is not cut to 8 but slows by drag, to
        // 9 after 0.02 s at friction 5. Until it is back under the limit, input can brake it but
        // not speed it up.
        const bool overMax = std::fabs(vx) > maxSpeed;
        vx = Drag(vx);
        if (std::fabs(acceleration * static_cast<float>(h)) > ignoreForce) {
            const bool braking = h != 0 && vx != 0 && (h > 0) != (vx > 0);
            if (!overMax || braking) {
                const float input = useAnalogueInput ? AnalogueInput() : static_cast<float>(h);
                vx += input * acceleration * dt;
                hasAppliedForce = true;
            }
        }
        clamp = !overMax;
    }
    if (clamp) vx = std::clamp(vx, -maxSpeed, maxSpeed);
    vx = Quiesce(vx);
    character->SetVelocityX(vx);
    character->Translate(vx * dt, 0, false);
    hasAppliedForce = false;
    UpdateLoopState(h, vx);
}

void GroundMovement_PhysicsWithLoop::UpdateLoopState(int h, float vx) {
    const float a = Slope();
    const float slope = std::fabs(a);
    if (autoLoopDirection != 0) {
        // A loop starts above 60 degrees and ends below 45; the gap keeps it from switching on and
        // off around one angle.
        if (slope < 45) {
            autoLoopDirection = 0;
            isLooping = false;
        }
        return;
    }
    if (slideDownTimer > 0) {
        // Level ground ends the slide early, and so does input against its direction.
        if (a == 0 || (h != 0 && h == -slideDownDirection)) {
            slideDownTimer = 0;
            slideDownDirection = 0;
        }
        return;
    }
    if (slope <= LoopCutOffPoint) return;
    // At 70 degrees and loopSpeed 14, a speed of 10 slides back and 15 loops. From 90 degrees on
    // it loops at any speed.
    if (std::fabs(vx) < loopSpeed && slope < 90) {
        slideDownTimer = slideDownTime;
        slideDownDirection = a > 0 ? -1 : 1;
    } else {
        autoLoopDirection = vx >= 0 ? 1 : -1;
        isLooping = true;
    }
}

void GroundMovement_PhysicsWithLoop::OnUpdate() {
    if (slideDownTimer > 0) slideDownTimer -= TimeManager::FrameTime();
}

bool GroundMovement_PhysicsWithLoop::ForceMaintainControl() {
    return autoLoopDirection != 0 || slideDownTimer > 0 || std::fabs(Slope()) > LoopCutOffPoint;
}

void GroundMovement_PhysicsWithLoop::GainControl() {
    // For this velocity type the stored velocity is left as it is; otherwise it is turned into the
    // slope's frame and just the part along the slope is kept.
    if (!character || character->VelocityType() == Kinetra::VelocityType::RELATIVE_X_WORLD_Y) return;
    const Host::Vector2 local = Host::Rotate(character->Velocity(), -Slope());
    character->SetVelocityX(local.x);
    character->SetVelocityY(0);
}

void GroundMovement_PhysicsWithLoop::LosingControl() {
    isLooping = false;
    slideDownTimer = 0;
    localFallVelocity = 0;
    autoLoopDirection = 0;
}

RaycastType GroundMovement_PhysicsWithLoop::ShouldDoBaseCollisions() const {
    // The side rays are left out in a loop or past 90 degrees.
    return isLooping || std::fabs(Slope()) > 90 ? RaycastType::FOOT | RaycastType::HEAD : RaycastType::ALL;
}

Kinetra::AnimationState GroundMovement_PhysicsWithLoop::AnimationState() const {
    if (isLooping) return Kinetra::AnimationState::ROLL;
    // Slightly below maxSpeed is enough: 7.92 when the limit is 8.
    if (character && std::fabs(character->Velocity().x) >= 0.99f * maxSpeed) return Kinetra::AnimationState::RUN;
    return GroundMovement_Physics::AnimationState();
}

} // namespace Kinetra
