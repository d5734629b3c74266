#pragma once
#include "game/play/singleton_game.hpp"

namespace CameraPath {

// The play scene's camera that follows the hero along the level's path.
class CameraScript : public Pelmora::SingletonGame<CameraScript> {
public:
    bool IsStop = false; // frozen for the rest of the level

    // Freezes the camera (at death and at the finish).
    void StopCamera() { IsStop = true; }
};

} // namespace CameraPath
