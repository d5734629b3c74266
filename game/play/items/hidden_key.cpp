/*
 * Plays the pickup sound and records the key through GameSharedPref without asking for a hero,
 * then returns the item.
 */
#include "game/play/items/hidden_key.hpp"

#include "game/play/audio/sound_utils.hpp"
#include "game/play/items/detail/catch_steps.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/core/registry.hpp"

using Pelmora::detail::GiveBack;
using Pelmora::detail::Gone;

void HiddenKey::Catch() {
    if (Gone(*this)) return;
    SoundUtils::TorvikItem();
    GameSharedPref::SetKey();
    GiveBack(*this);
}

HOST_REGISTER(HiddenKey, "HiddenKey");
