/*
 * Runs the eggplant's catch: the hero's effect if there is a hero, then the follower, then the
 * item's return.
 */
#include "game/play/items/egg_plant.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;
using Pelmora::detail::SendFollower;

void EggPlant::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->EggPlant();
    // Comes before GiveBack because the follower spawns where the item stands.
    SendFollower(kFollower, *this);
    GiveBack(*this);
}

HOST_REGISTER(EggPlant, "EggPlant");
