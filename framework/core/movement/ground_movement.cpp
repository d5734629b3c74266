/*
 * Registers the ground wrapper and closes small gaps under a character by moving it down until its
 * nearest foot touches.
 */
#include "framework/core/movement/ground_movement.hpp"

#include "framework/core/character.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement, "Kinetra::GroundMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));

void GroundMovement::SnapToGround() {
    if (!character) return;
    // The limit shrinks to each accepted gap, so the smallest one wins: with a look-ahead of 0.5
    // and gaps of 0.3, 0.4 and 0.1, best ends at 0.1.
    float limit = character->groundedLookAhead;
    bool found = false;
    float best = 0;
    const auto& rays = character->Colliders();
    for (size_t i = 0; i < rays.size(); ++i) {
        if (rays[i]->RaycastType() != RaycastType::FOOT) continue;
        Host::RaycastHit2D hit = character->GetClosestCollision(static_cast<int>(i));
        if (!hit.collider) continue;
        float gap = rays[i]->WorldExtent().y - hit.point.y;
        if (gap < 0) return; // a foot is already inside the ground
        if (gap <= limit) {
            best = gap;
            limit = gap;
            found = true;
        }
    }
    if (found) character->Translate(0, -best, true);
}

} // namespace Kinetra
