/*
 * Takes control while the character stands on an activated rail platform and keeps it as long as
 * the attachment conditions hold. WantsSpecialMove rechecks a rail already held, or else asks the
 * platform underfoot whether to start. Velocity is zeroed on both gaining and losing control, so
 * no speed carries over either way.
 */
#include "framework/movements/special/special_movement_rail.hpp"

#include "framework/core/character.hpp"
#include "framework/core/movement/air_movement.hpp"
#include "framework/input/input.hpp"
#include "framework/world/rail_platform.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(SpecialMovement_Rail, "Kinetra::SpecialMovement_Rail", HOST_BASE(SpecialMovement));

bool SpecialMovement_Rail::WantsSpecialMove() {
    if (!character) return false;
    if (RailPlatform* r = rail.Get()) {
        if (ShouldBeAttachedToRail(r)) return true;
        // Dropping the rail makes the next call start again from the parent platform.
        rail.Reset();
        return false;
    }
    if (auto* r = dynamic_cast<RailPlatform*>(character->ParentPlatform()))
        return r->CheckForActivate(character, this);
    return false;
}

// More than a test: when every condition passes it also records the rail as the one held.
bool SpecialMovement_Rail::ShouldBeAttachedToRail(RailPlatform* r) {
    if (!r || !character || character->ParentPlatform() != r || !r->Activated()) return false;
    // A value of -1 means no button is needed. Otherwise the state must be HELD; DOWN does not
    // count.
    if (r->requiredActionButton != -1) {
        Kinetra::Input* in = character->Input();
        if (!in || in->GetActionButtonState(r->requiredActionButton) != ButtonState::HELD) return false;
    }
    if (!character->Grounded()) return false;
    // A wanted jump ends the attachment, so the air movement can take over on rails that allow it.
    if (r->allowJump)
        if (auto* air = dynamic_cast<AirMovement*>(character->DefaultAirMovement()); air && air->WantsJump())
            return false;
    rail = r;
    return true;
}

void SpecialMovement_Rail::GainControl() {
    character->SetVelocityX(0);
    character->SetVelocityY(0);
}

void SpecialMovement_Rail::LosingControl() {
    character->SetVelocityX(0);
    character->SetVelocityY(0);
    rail.Reset();
}

Kinetra::AnimationState SpecialMovement_Rail::AnimationState() const {
    return rail ? rail->AnimationState() : Kinetra::AnimationState::IDLE;
}

int SpecialMovement_Rail::FacingDirection() const {
    return rail ? rail->facingDirection : 0;
}

} // namespace Kinetra
