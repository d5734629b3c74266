#pragma once
#include <string>

#include "game/play/foundation/singleton_game.hpp"
#include "game/play/audio/sound_manager.hpp"
#include "host/core/math.hpp"

// The settings of one level, carried by its template: the energy-bar length, the camera
// start, the background and the music.
class LevelManager : public Pelmora::SingletonGame<LevelManager> {
public:
    int numberBars = 10;
    Host::Vector3 cameraStartPosition;
    Host::Vector3 cameraStartPositionIpX;
    Host::Vector3 cameraStartPositionIPad;
    std::string Bg;
    ::MusicType MusicType = ::MusicType::Jungle;

    // The level music again (after the fairy or the eggplant).
    void PlayAgainMusic();

protected:
    void OnStart() override;
};
