/*
 * Hands the flower to the hero and returns the item to its pool; with no hero the item is still
 * used up.
 */
#include "game/play/items/flower.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;

void Flower::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->Flower();
    GiveBack(*this);
}

HOST_REGISTER(Flower, "Flower");
