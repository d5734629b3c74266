#pragma once
#include "game/play/foundation/singleton_game.hpp"
#include "host/ui/ui_sprite.hpp"

namespace Pelmora {

// The sound settings of a scene. The switches live on the sound manager; these hooks are
// kept for the scene's buttons and do nothing.
class SoundSettingScene : public SingletonGame<SoundSettingScene> {
public:
    void InitSprite(Host::UISprite*, Host::UISprite*) {}
    void OnClickMusic() {}
    void OnClickSound() {}
};

} // namespace Pelmora
