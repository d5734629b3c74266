/*
 * Starts the fairy's effect on the hero, sends the follower from where the item stands, and only
 * then gives the item back.
 */
#include "game/play/items/lumifae_fairy.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;
using Pelmora::detail::SendFollower;

void LumifaeFairy::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->LumifaeFairy();
    SendFollower(kFollower, *this);
    GiveBack(*this);
}

HOST_REGISTER(LumifaeFairy, "LumifaeFairy");
