/*
 * Polls the character's input for the flip button and, on a press, moves the character, toggles
 * the flag, tells listeners and optionally turns the character over.
 */
#include "framework/world/flippable_gravity.hpp"

#include "framework/core/character.hpp"
#include "framework/input/input.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(FlippableGravity, "Kinetra::FlippableGravity", HOST_BASE(Gravity),
              HOST_FIELD(gravityFlipActionKey), HOST_FIELD(flipCharacterImmediately),
              HOST_FIELD(bumpSpriteInY));

void FlippableGravity::OnUpdate() {
    // A negative key, the default, turns the button off; FlipGravity can still be called directly.
    if (gravityFlipActionKey < 0 || !character || !character->Input()) return;
    if (character->Input()->GetActionButtonState(gravityFlipActionKey) == ButtonState::DOWN) FlipGravity();
}

void FlippableGravity::FlipGravity() {
    if (character) character->Transform().Translate({0, bumpSpriteInY, 0}, Host::Space::World);
    gravityIsFlipped = !gravityIsFlipped;
    // Raised after the toggle, so handlers read the new direction, but before the half turn below.
    if (GravityFlipped.HasHandlers()) GravityFlipped.Raise(this, EventArgs());
    if (flipCharacterImmediately && character) character->Transform().Rotate(180);
}

} // namespace Kinetra
