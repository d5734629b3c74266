#pragma once
#include "host/core/component.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

// A plain follower, an alternative to the path camera.
class CameraController : public Host::Component {
public:
    Host::Ref<Host::Transform> target; // the object named "Character" when unset
    float trackingSpeed = 2;

protected:
    void OnStart() override;
    void OnUpdate() override;
};
