/*
 * Registers the sound settings class by name and exposes its two button hooks.
 */
#include "game/play/audio/sound_setting_scene.hpp"

#include "host/core/registry.hpp"

namespace Pelmora {
HOST_REGISTER(Pelmora::SoundSettingScene, "Pelmora::SoundSettingScene", HOST_BUTTON(OnClickMusic),
              HOST_BUTTON(OnClickSound));
} // namespace Pelmora
