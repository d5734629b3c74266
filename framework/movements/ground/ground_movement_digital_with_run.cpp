/*
 * Picks between the walk speed and runSpeed by the run button, then hands the result to the
 * friction and walk steps shared with the base class. Movement and animation both ask RunHeld, so
 * they agree on the gait.
 */
#include "framework/movements/ground/ground_movement_digital_with_run.hpp"

#include "framework/core/character.hpp"
#include "framework/input/input.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_DigitalWithRun, "Kinetra::GroundMovement_DigitalWithRun",
              HOST_BASE(GroundMovement_Digital), HOST_FIELD(runSpeed), KINETRA_TAG(runSpeed, "agility"),
              KINETRA_TAG(runSpeed, "speedLimit"), KINETRA_TAG(runSpeed, "groundSpeedLimit"));

Movement* GroundMovement_DigitalWithRun::Init(Character* c, std::vector<MovementVariable>& movementData) {
    GroundMovement_Digital::Init(c, movementData);
    // The run speed sits in slot 1, so two entries are needed; with fewer, runSpeed keeps its
    // value.
    if (movementData.size() >= 2)
        runSpeed = movementData[RunSpeedIndex].FloatValue();
    else
        Host::Log::Error("No run speed has been set");
    return this;
}

bool GroundMovement_DigitalWithRun::RunHeld() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    // A button that reports DOWN does not count yet, so that frame still walks.
    return in && in->RunButton() == ButtonState::HELD;
}

void GroundMovement_DigitalWithRun::DoMove() {
    if (!character) return;
    Walk(DigitalInput(), ApplyFriction(RunHeld() ? runSpeed : speed));
}

Kinetra::AnimationState GroundMovement_DigitalWithRun::AnimationState() const {
    // Input decides this, not velocity.
    if (DigitalInput() == 0) return Kinetra::AnimationState::IDLE;
    return RunHeld() ? Kinetra::AnimationState::RUN : Kinetra::AnimationState::WALK;
}

} // namespace Kinetra
