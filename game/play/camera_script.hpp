#pragma once
#include "game/play/singleton_game.hpp"

namespace CameraPath {

// The play scene's camera that follows the hero along the level's path.
class CameraScript : public Pelmora::SingletonGame<CameraScript> {
public:
    bool IsStop = false; // frozen for the rest of the level

    int actualPathIndex = 0; // the level path the camera follows

    // Freezes the camera (at death and at the finish).
    void StopCamera() { IsStop = true; }
    // Follows the level's path `index` from now on.
    void SetPathIndex(int index) { actualPathIndex = index; }
};

} // namespace CameraPath
