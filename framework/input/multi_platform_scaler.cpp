/*
 * Multiplies the scale of matching targets in place, so repeats compound: with factor 2, a target
 * listed in two matching conditions goes from 1 to 2 to 4.
 */
#include "framework/input/multi_platform_scaler.hpp"

#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(MultiPlatformScaler, "Kinetra::MultiPlatformScaler", HOST_FIELD(scalingFactor), HOST_FIELD(conditions));

void MultiPlatformScaler::DoActions() {
    for (const MultiPlatformEnablerCondition& c : conditions) {
        if (!IsMatched(c) || !c.target) continue;
        Host::Transform& t = c.target->Transform();
        const Host::Vector3 s = t.LocalScale();
        t.LocalScale({s.x * scalingFactor.x, s.y * scalingFactor.y, s.z * scalingFactor.z});
    }
}

} // namespace Kinetra
