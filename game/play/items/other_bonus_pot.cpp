/*
 * Gives the hero the bonus pot, adds the points even if there is no hero, and returns the item so
 * that it can be reused.
 */
#include "game/play/items/other_bonus_pot.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::AddScore;
using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;

void OtherBonusPot::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->BonusPot();
    AddScore(score, trans);
    GiveBack(*this);
}

HOST_REGISTER(OtherBonusPot, "OtherBonusPot", HOST_FIELD(score));
