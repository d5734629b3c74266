/*
 * Gives the hero the extra-life doll and the item back to its pool; a repeated touch stops at
 * Gone.
 */
#include "game/play/items/hidden_extra_life_doll.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;

void HiddenExtraLifeDoll::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->ExtraLifeDoll();
    GiveBack(*this);
}

HOST_REGISTER(HiddenExtraLifeDoll, "HiddenExtraLifeDoll");
