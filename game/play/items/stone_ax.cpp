/*
 * Plays the pickup sound, arms the hero with the stone axe if there is a hero, and destroys the
 * item instead of pooling it.
 */
#include "game/play/items/stone_ax.hpp"

#include "game/play/audio/sound_utils.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::DestroyObject;
using Pelmora::detail::Gone;

void StoneAx::Catch() {
    if (Gone(*this)) return;
    SoundUtils::TorvikItem();
    if (Torvik* hero = Torvik::Instance()) hero->StoneAx();
    DestroyObject(*this);
}

HOST_REGISTER(StoneAx, "StoneAx");
