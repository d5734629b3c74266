/*
 * Gives the hero the control pad and adds the points, then destroys the item; from then on Gone
 * turns away a second touch in the same step.
 */
#include "game/play/items/other_control_pad.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::AddScore;
using Pelmora::detail::DestroyObject;
using Pelmora::detail::Gone;

void OtherControlPad::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->ControlPad();
    AddScore(score, trans);
    DestroyObject(*this);
}

HOST_REGISTER(OtherControlPad, "OtherControlPad", HOST_FIELD(score));
