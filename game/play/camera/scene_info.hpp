#pragma once
#include <cstddef>

#include "host/core/component.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

namespace CameraPath {

// A demo overlay for the path camera: prints where its target and the main camera are, the
// camera's rotation and its projection, and switches the projection with the P key. The
// engine's cameras draw orthographically either way; the switch is the overlay's own.
class SceneInfo : public Host::Component {
public:
    static constexpr std::size_t kTextSize = 256;

    Host::Ref<Host::Transform> target; // the main camera script's target when unset
    bool orthographic = true;

    // The lines the overlay shows this frame.
    const char* Text() const { return text_; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnOverlay() override;

private:
    char text_[kTextSize] = {};
};

} // namespace CameraPath
