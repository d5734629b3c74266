/*
 * Gives air movements their default jump and move behaviour and ties them to a character's gravity
 * when it can flip. AddGravityFlipHandler needs the character assigned first. The subscription
 * lasts until the handler is added again or the movement is destroyed.
 */
#include "framework/core/movement/air_movement.hpp"

#include "framework/core/character.hpp"
#include "framework/world/flippable_gravity.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(AirMovement, "Kinetra::AirMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));

void AirMovement::DoJump() { Host::Log::Error("DoJump is not supported by this air movement"); }

void AirMovement::DoOverridenJump(float, int) { Host::Log::Error("DoJumpOverride is not supported by this air movement"); }

void AirMovement::DoOverridenMove(bool moveInX, bool moveInY, float xInput, int runButton) {
    if (moveInX) MoveInX(xInput, xInput > 0 ? 1 : (xInput < 0 ? -1 : 0), runButton);
    if (moveInY) MoveInY();
}

void AirMovement::MoveInX(float, int, int) {}

// Safe to repeat in effect: the old connection is dropped first, so one flip does not call the
// handler twice.
void AirMovement::AddGravityFlipHandler() {
    // Plain gravity never flips; a flippable one tells the movement when it does.
    gravityFlipConnection.Disconnect();
    auto* gravity = character ? dynamic_cast<FlippableGravity*>(character->GravityComponent()) : nullptr;
    // Assigned before the null test, so a gravity remembered from an earlier call is cleared.
    flippableGravity = gravity;
    if (!gravity) return;
    gravityFlipConnection =
        gravity->GravityFlipped.Subscribe(this, [this](Host::Object* sender, const EventArgs&) { HandleGravityFlipped(sender); });
}

void AirMovement::OnDestroy() {
    // The handler captures this movement's raw pointer, so it must not outlive the movement.
    gravityFlipConnection.Disconnect();
    BaseMovement<AirMovement>::OnDestroy();
}

} // namespace Kinetra
