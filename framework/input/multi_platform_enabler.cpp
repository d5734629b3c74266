/*
 * Tests a list of conditions against the current device and switches the targets of matching ones
 * on or off. DoActions walks the conditions in order, IsMatched fetches the device service, and
 * MatchesDevice runs the tests. Targets of conditions that do not match are left as they are, not
 * set to the opposite state.
 */
#include "framework/input/multi_platform_enabler.hpp"

#include <regex>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(MultiPlatformEnablerCondition, HOST_FIELD(forceMatch), HOST_FIELD(useDeviceType), HOST_FIELD(deviceType),
            HOST_FIELD(usePlatform), HOST_FIELD(platform), HOST_FIELD(modelStringRegex), HOST_FIELD(largeScreen),
            HOST_FIELD(target));
HOST_REGISTER(MultiPlatformEnabler, "Kinetra::MultiPlatformEnabler", HOST_FIELD(enablerType), HOST_FIELD(conditions));

// A test that is off is skipped, so a condition with none switched on matches every device and can
// end a first-match list as its fallback.
bool MatchesDevice(const Host::DeviceInfo& device, const MultiPlatformEnablerCondition& c) {
    if (c.useDeviceType && device.Type() != c.deviceType) return false;
    if (c.usePlatform && device.Platform() != c.platform) return false;
    if (c.largeScreen && !device.IsTablet()) return false;
    if (!c.modelStringRegex.empty()) {
        try {
            // The pattern may match anywhere in the model name. A malformed one makes the regex
            // constructor throw, which the catch below turns into no match.
            if (!std::regex_search(device.Model(), std::regex(c.modelStringRegex))) return false;
        } catch (const std::regex_error&) {
            Host::Log::Warning("Device model pattern '" + c.modelStringRegex + "' is not a regular expression; no match");
            return false;
        }
    }
    return true;
}

bool MultiPlatformActions::IsMatched(const MultiPlatformEnablerCondition& condition) {
    return MatchesDevice(GameObject().GetEngine().Service<Host::DeviceInfo>(), condition);
}

void MultiPlatformEnabler::DoActions() {
    const bool enable = enablerType == MultiPlatformEnablerType::ENABLE_FIRST_MATCH ||
                        enablerType == MultiPlatformEnablerType::ENABLE_ALL_MATCHES;
    const bool firstOnly = enablerType == MultiPlatformEnablerType::ENABLE_FIRST_MATCH ||
                           enablerType == MultiPlatformEnablerType::DISABLE_FIRST_MATCH;
    for (const MultiPlatformEnablerCondition& c : conditions) {
        if (!IsMatched(c)) continue;
        if (c.target) c.target->SetActive(enable);
        // A match whose target is empty still ends a first-match run.
        if (firstOnly) return;
    }
}

} // namespace Kinetra
