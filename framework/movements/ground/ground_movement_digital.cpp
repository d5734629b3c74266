/*
 * Turns the digital horizontal input straight into a velocity and a step, with no build-up between
 * frames. DoMove takes either the skateboard branch or Walk, and after collisions Snap brings the
 * body to the ground. Input, friction, walk and snap are separate steps that a derived walk can
 * reuse with another speed.
 */
#include "framework/movements/ground/ground_movement_digital.hpp"

#include "framework/core/character.hpp"
#include "framework/core/hero_hooks.hpp"
#include "framework/input/input.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/anim/animator.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_Digital, "Kinetra::GroundMovement_Digital", HOST_BASE(GroundMovement), HOST_FIELD(speed), HOST_FIELD(anim),
              KINETRA_TAG(speed, "agility"), KINETRA_TAG(speed, "speedLimit"), KINETRA_TAG(speed, "groundSpeedLimit"));

Movement* GroundMovement_Digital::Init(Character* c) {
    AssignReferences(c);
    return this;
}

Movement* GroundMovement_Digital::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    if (movementData.size() > SpeedIndex)
        speed = movementData[SpeedIndex].FloatValue();
    else
        Host::Log::Error("No speed has been set");
    return this;
}

int GroundMovement_Digital::DigitalInput() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in ? in->HorizontalAxisDigital() : 0;
}

// Reads character unchecked, as Walk does; DoMove tests it first, and another caller must too. A
// speed of 5 on friction 4 becomes 2.5; at friction 2 or below it stays 5.
float GroundMovement_Digital::ApplyFriction(float s) const {
    const float f = character->Friction();
    return f > 2 ? s * 2 / f : s;
}

void GroundMovement_Digital::Walk(int direction, float s) {
    if (direction == 0) {
        // Without this the character would keep the velocity of the last step after the input is
        // released.
        character->SetVelocityX(0);
        return;
    }
    float v = direction > 0 ? s : -s;
    if (character->IsGravityFlipped()) v = -v;
    character->SetVelocityX(v);
    character->Translate(v * TimeManager::FrameTime(), 0, false);
}

void GroundMovement_Digital::Snap() {
    if (Enabled() && character && !character->rotateToSlopes) SnapToGround();
}

void GroundMovement_Digital::DoMove() {
    if (!character) return;
    const int h = DigitalInput();
    if (HeroHooks::Current().IsSkateBoard()) {
        // The board rolls right whatever the surface or gravity; holding left only brakes it.
        float roll = speed;
        // At speed 5, holding left rolls at 2.5, and STOP is sent again on each DoMove while it is
        // held. Friction plays no part in this branch.
        if (h == -1) {
            roll = speed * 0.5f;
            if (Host::Animator* a = anim.Get()) a->Play("STOP");
        }
        character->SetVelocityX(roll);
        character->Translate(roll * TimeManager::FrameTime(), 0, false);
        return;
    }
    Walk(h, ApplyFriction(speed));
}

void GroundMovement_Digital::PostCollisionDoMove() {
    Snap();
}

Kinetra::AnimationState GroundMovement_Digital::AnimationState() const {
    return DigitalInput() == 0 ? Kinetra::AnimationState::IDLE : Kinetra::AnimationState::WALK;
}

int GroundMovement_Digital::FacingDirection() const {
    if (HeroHooks::Current().IsSkateBoard()) return 1;
    const int h = DigitalInput();
    // Negated just as Walk negates the velocity, so the facing agrees with the movement: input 1
    // under flipped gravity gives -1 for both signs.
    return character && character->IsGravityFlipped() ? -h : h;
}

} // namespace Kinetra
