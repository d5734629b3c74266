/*
 * Carries the character forward at a fixed speed for a set time after a fast fall.
 * WantsGroundControl detects the landing, fixes the direction and starts rollTimer; that timer
 * then decides whether DoMove moves, which animation shows and whether control is kept. OnUpdate
 * counts it down, and losing control or attacking sets it to zero, so an interrupted roll is not
 * resumed.
 */
#include "framework/movements/ground/ground_movement_roll_on_land.hpp"

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/input.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_RollOnLand, "Kinetra::GroundMovement_RollOnLand", HOST_BASE(GroundMovement),
              HOST_FIELD(speed), HOST_FIELD(rollTime), HOST_FIELD(yVelocityForRoll),
              KINETRA_TAG(speed, "speed"), KINETRA_TAG(speed, "maxSpeed"));

Movement* GroundMovement_RollOnLand::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    if (movementData.size() >= static_cast<size_t>(MovementVariableCount)) {
        speed = movementData[SpeedIndex].FloatValue();
        rollTime = movementData[RollTimeIndex].FloatValue();
        yVelocityForRoll = movementData[YVelocityForRollIndex].FloatValue();
    } else {
        Host::Log::Error("Invalid movement data.");
    }
    return this;
}

int GroundMovement_RollOnLand::DigitalInput() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in ? in->HorizontalAxisDigital() : 0;
}

bool GroundMovement_RollOnLand::WantsGroundControl() {
    if (!MovementEnabled() || !character) return false;
    const int h = DigitalInput();
    // A roll under way depends on input alone: ground contact and fall speed are not tested again,
    // and only pressing the opposite way gives up control.
    if (rollTimer > 0) return h == 0 || h == currentRollDirection;
    // Downward speeds are negative, so with the default of -10 a landing at -12 rolls and one at
    // -8 does not.
    if (!character->Grounded() || character->PreviousVelocity().y > yVelocityForRoll) return false;
    const float vx = character->Velocity().x;
    // A straight drop has no horizontal speed to take a direction from, so the last faced side is
    // used.
    currentRollDirection = vx > 0 ? 1 : (vx < 0 ? -1 : character->LastFacedDirection());
    rollTimer = rollTime;
    return true;
}

void GroundMovement_RollOnLand::DoMove() {
    if (!character || rollTimer <= 0) return;
    const int h = DigitalInput();
    if (h != 0 && h != currentRollDirection) return; // against the roll: the next choice hands control back
    // Speed stays constant through the roll; the defaults of 4 for 1 second cover about 4 units.
    const float vx = speed * static_cast<float>(currentRollDirection);
    character->SetVelocityX(vx);
    character->Translate(vx * TimeManager::FrameTime(), 0, false);
}

void GroundMovement_RollOnLand::OnUpdate() {
    if (character && character->IsAttacking()) rollTimer = 0;
    else if (rollTimer > 0) rollTimer -= TimeManager::FrameTime();
}

Kinetra::AnimationState GroundMovement_RollOnLand::AnimationState() const {
    return rollTimer > 0 ? Kinetra::AnimationState::ROLL : Kinetra::AnimationState::IDLE;
}

} // namespace Kinetra
