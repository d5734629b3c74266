/*
 * Turns the character's velocity at the moment of a collision into a push on the body that was
 * hit. Init finds the character once at start, and without it collisions are ignored.
 */
#include "framework/world/force_applier.hpp"

#include "framework/core/character.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collision2d.hpp"

namespace Kinetra {

HOST_REGISTER(ForceApplier, "Kinetra::ForceApplier", HOST_FIELD(forceMode), HOST_FIELD(forceModifier),
              HOST_FIELD(dontApplyDownForce));

void ForceApplier::Init() {
    auto* body = GetComponent<Host::Rigidbody2D>();
    if (!body || !body->IsKinematic())
        Host::Log::Warning("ForceApplier expects its physics body to be kinematic");
    character = GetComponentInParent<Kinetra::Character>();
    if (!character) Host::Log::Warning("Expected to be a child of a Character object");
}

void ForceApplier::OnCollisionEnter2D(const Host::Collision2D& collision) {
    Host::Rigidbody2D* other = collision.Rigidbody();
    if (!other || !character) return;
    const Host::Vector2 v = character->Velocity();
    // Velocity {4, -3} with modifier {1, 1} pushes with {4, 0} when down force is off, and with
    // {4, -3} otherwise.
    const float fy = dontApplyDownForce && v.y < 0 ? 0.0f : forceModifier.y;
    // Without a contact point the push goes to the other body's own position.
    const Host::Vector2 point = collision.contactCount > 0 ? collision.contacts[0].point : other->Position();
    other->AddForceAtPosition({v.x * forceModifier.x, v.y * fy}, point, forceMode);
}

} // namespace Kinetra
