#pragma once
#include "game/play/foundation/mono_base.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

namespace CameraPath {

// A trigger area carried with the camera, placed on the left of the view by the screen's
// shape, that reveals the fruit it reaches.
class CameraFruitAction : public Pelmora::MonoBase {
public:
    Host::Ref<Host::Transform> col;
    float ratio = 0; // screen width / height

protected:
    void OnStart() override;
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};

} // namespace CameraPath
