/*
 * Gives the hero the milk and returns the item to its pool; a second touch is stopped by Gone.
 */
#include "game/play/items/milk.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;

void Milk::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->Milk();
    GiveBack(*this);
}

HOST_REGISTER(Milk, "Milk");
