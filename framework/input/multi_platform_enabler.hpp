#pragma once
#include <string>
#include <vector>

#include "host/core/component.hpp"
#include "host/core/ref.hpp"
#include "host/platform/device_info.hpp"

namespace Host {
class GameObject;
}

namespace Kinetra {

enum class MultiPlatformEnablerType : int32_t {
    ENABLE_FIRST_MATCH = 0,
    ENABLE_ALL_MATCHES = 1,
    DISABLE_FIRST_MATCH = 2,
    DISABLE_ALL_MATCHES = 3,
};

// One device the game may run on, and the object acted on there. Each test that is switched on
// must pass: the device kind, the platform, the model name (a regular expression searched in
// it) and a large touch screen (a tablet). `forceMatch` is kept for the editor and not read.
struct MultiPlatformEnablerCondition {
    bool forceMatch = false;
    bool useDeviceType = false;
    Host::DeviceType deviceType = Host::DeviceType::Handheld;
    bool usePlatform = false;
    Host::RuntimePlatform platform = Host::RuntimePlatform::Android;
    std::string modelStringRegex;
    bool largeScreen = false;
    Host::Ref<Host::GameObject> target;
};

// Whether a condition matches the device.
bool MatchesDevice(const Host::DeviceInfo& device, const MultiPlatformEnablerCondition& condition);

// What the enabler and the scaler share: conditions acted on once, when the component is created.
class MultiPlatformActions : public Host::Component {
public:
    std::vector<MultiPlatformEnablerCondition> conditions;

    virtual void DoActions() = 0;
    // Against the device the game runs on.
    virtual bool IsMatched(const MultiPlatformEnablerCondition& condition);

protected:
    void OnCreate() override { DoActions(); }
};

// Switches objects (the on-screen controls, say) on or off by the device.
class MultiPlatformEnabler : public MultiPlatformActions {
public:
    MultiPlatformEnablerType enablerType = MultiPlatformEnablerType::ENABLE_FIRST_MATCH;

    void DoActions() override;
};

} // namespace Kinetra
