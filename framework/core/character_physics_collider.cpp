/*
 * Prepares a character's child object to act as a solid body and links it to the character on its
 * parent. It runs once at start: first the collider and rigidbody, then the parent, then the
 * layer. Wrong flags are logged and corrected; a missing component is logged and left missing.
 */
#include "framework/core/character_physics_collider.hpp"

#include "framework/core/character.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace Kinetra {

HOST_REGISTER(CharacterPhysicsCollider, "Kinetra::CharacterPhysicsCollider", HOST_FIELD(myCharacter));

void CharacterPhysicsCollider::OnStart() {
    auto* collider = GetComponent<Host::Collider2D>();
    if (!collider) Host::Log::Error("CharacterPhysicsCollider must have a 2D collider attached.");
    auto* body = GetComponent<Host::Rigidbody2D>();
    if (!body) Host::Log::Error("CharacterPhysicsCollider must have a 2D rigidbody attached.");
    // The null test is needed again because a missing collider was only logged above.
    if (collider && collider->IsTrigger()) {
        Host::Log::Error("Collider cannot be a trigger, removing.");
        collider->IsTrigger(false);
    }
    if (body && !body->IsKinematic()) {
        Host::Log::Error("Rigidbody must be kinematic, setting.");
        body->IsKinematic(true);
    }
    // Looks at the direct parent only; a root object has none and ends with a null character.
    Host::Transform* parent = Transform().Parent();
    myCharacter = parent ? parent->GameObject().GetComponent<Kinetra::Character>() : nullptr;
    if (!myCharacter) {
        Host::Log::Error("CharacterPhysicsCollider must have a parent with a Character attached.");
        return;
    }
    // Tests this object's layer bit in the character's mask: layer 8 gives 1 << 8 = 256. A match
    // is logged, not changed.
    if (myCharacter->layerMask & (1 << GameObject().Layer()))
        Host::Log::Error("CharacterPhysicsCollider cannot be in a layer that is used by the character for collisions. ( <b> LINK </b>)");
}

} // namespace Kinetra
