/*
 * Arms the hero through FireBall, then returns the item, which goes back even when there is no
 * hero instance.
 */
#include "game/play/items/hidden_fire_ball.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;

void HiddenFireBall::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->FireBall();
    GiveBack(*this);
}

HOST_REGISTER(HiddenFireBall, "HiddenFireBall");
