/*
 * Fills in the character reference at start from the object's parents and logs an error if none is
 * found.
 */
#include "framework/core/character_reference.hpp"

#include "framework/core/character.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(CharacterReference, "Kinetra::CharacterReference", HOST_FIELD(character));

void CharacterReference::OnStart() {
    // A reference already assigned is kept.
    if (!character) character = GetComponentInParent<Kinetra::Character>(true);
    if (!character) Host::Log::Error("A CharacterReference must be the child of a character");
}

} // namespace Kinetra
