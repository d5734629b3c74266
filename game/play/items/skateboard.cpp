/*
 * Puts the hero on the skateboard through Skateboard and returns the item, which is used up even
 * without a hero.
 */
#include "game/play/items/skateboard.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;

void Skateboard::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->Skateboard();
    GiveBack(*this);
}

HOST_REGISTER(Skateboard, "Skateboard");
