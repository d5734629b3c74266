#pragma once
#include "game/play/foundation/mono_base.hpp"

namespace CameraPath {

// A trigger area carried with the camera: boulders and enemies it reaches start moving.
class CameraEnemyAndBoulderAction : public Pelmora::MonoBase {
protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};

} // namespace CameraPath
