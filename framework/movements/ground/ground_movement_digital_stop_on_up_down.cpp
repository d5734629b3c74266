/*
 * Walks at one speed from the digital input and holds the character still while it aims. DoMove
 * sets the latch upDownStarted as soon as the vertical input is not zero, and OnUpdate releases it
 * once the keys allow. The animation reads the same latch, so the character idles even with a
 * horizontal key down.
 */
#include "framework/movements/ground/ground_movement_digital_stop_on_up_down.hpp"

#include "framework/core/character.hpp"
#include "framework/input/input.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_DigitalStopOnUpDown, "Kinetra::GroundMovement_DigitalStopOnUpDown",
              HOST_BASE(GroundMovement), HOST_FIELD(speed), HOST_FIELD(mustReleaseKeysAfterAiming),
              KINETRA_TAG(speed, "speed"), KINETRA_TAG(speed, "maxSpeed"), KINETRA_TAG(speed, "groundSpeed"));

Movement* GroundMovement_DigitalStopOnUpDown::Init(Character* c) {
    AssignReferences(c);
    return this;
}

Movement* GroundMovement_DigitalStopOnUpDown::Init(Character* c,
                                                   std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    // Both slots are read or neither, so short data leaves the field values as they were.
    if (movementData.size() >= 2) {
        speed = movementData[SpeedIndex].FloatValue();
        mustReleaseKeysAfterAiming = movementData[MustReleaseKeysAfterAimingIndex].BoolValue();
    } else {
        Host::Log::Error("Invalid movement data.");
    }
    return this;
}

int GroundMovement_DigitalStopOnUpDown::Horizontal() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in ? in->HorizontalAxisDigital() : 0;
}

int GroundMovement_DigitalStopOnUpDown::Vertical() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in ? in->VerticalAxisDigital() : 0;
}

void GroundMovement_DigitalStopOnUpDown::DoMove() {
    if (!character) return;
    const float f = character->Friction();
    // Friction above 2 slows the walk in proportion: speed 5 on friction 4 gives 2.5. At exactly 2
    // both branches agree, so there is no jump in speed.
    const float s = f > 2 ? speed * 2 / f : speed;
    if (Vertical() != 0) upDownStarted = true;
    const int h = Horizontal();
    if (upDownStarted || h == 0) {
        // Zeroing the velocity keeps an earlier walk speed from lingering while the character
        // stands.
        character->SetVelocityX(0);
        return;
    }
    float v = h > 0 ? s : -s;
    if (character->IsGravityFlipped()) v = -v;
    character->SetVelocityX(v);
    character->Translate(v * TimeManager::FrameTime(), 0, false);
}

void GroundMovement_DigitalStopOnUpDown::OnUpdate() {
    if (!upDownStarted || Vertical() != 0) return;
    // With the flag set, a horizontal key still held after aiming keeps the latch closed.
    if (!mustReleaseKeysAfterAiming || Horizontal() == 0) upDownStarted = false;
}

void GroundMovement_DigitalStopOnUpDown::PostCollisionDoMove() {
    if (Enabled() && character && !character->rotateToSlopes) SnapToGround();
}

Kinetra::AnimationState GroundMovement_DigitalStopOnUpDown::AnimationState() const {
    return upDownStarted || Horizontal() == 0 ? Kinetra::AnimationState::IDLE : Kinetra::AnimationState::WALK;
}

// The latch is not consulted, so the character can still turn while it stands and aims.
int GroundMovement_DigitalStopOnUpDown::FacingDirection() const {
    const int h = Horizontal();
    return character && character->IsGravityFlipped() ? -h : h;
}

} // namespace Kinetra
