#pragma once
#include "framework/input/multi_platform_enabler.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

// Rescales objects (the on-screen controls, say) by the device: every matching condition's
// target has its local scale multiplied by `scalingFactor`.
class MultiPlatformScaler : public MultiPlatformActions {
public:
    Host::Vector3 scalingFactor{1, 1, 1};

    void DoActions() override;
};

} // namespace Kinetra
