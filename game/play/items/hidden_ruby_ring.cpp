/*
 * Gives the hero the ruby ring, then adds the points, which do not depend on a hero being there,
 * and returns the item.
 */
#include "game/play/items/hidden_ruby_ring.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::AddScore;
using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;

void HiddenRubyRing::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->RubyRing();
    AddScore(score, trans);
    GiveBack(*this);
}

HOST_REGISTER(HiddenRubyRing, "HiddenRubyRing", HOST_FIELD(score));
