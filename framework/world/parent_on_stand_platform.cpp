/*
 * Decides which contacts count as standing and turns landing and leaving into activation changes.
 * Parent and UnParent mirror each other, each testing the activation setting first and the
 * deactivation setting second. The resulting state decides whether DoMove runs each frame.
 */
#include "framework/world/parent_on_stand_platform.hpp"

#include "framework/core/basic_raycast.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(ParentOnStandPlatform, "Kinetra::ParentOnStandPlatform", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(parentOnHeadCollission));

bool ParentOnStandPlatform::CustomCollide(PlatformCollisionArgs& args) {
    if (!args.RaycastCollider()) return false;
    const RaycastType type = args.RaycastCollider()->RaycastType();
    // Feet are accepted regardless of the setting, heads only when parentOnHeadCollission is on.
    return type == RaycastType::FOOT || (parentOnHeadCollission && type == RaycastType::HEAD);
}

void ParentOnStandPlatform::Parent(IMob* mob) {
    if (automaticActivation == PlatformActivationType::ACTIVATE_ON_STAND) {
        // The state changes before the event, so handlers already see the new value. If both
        // settings are on-stand, both events are raised and the platform ends up deactivated.
        Activated(true);
        OnPlatformActivated(mob);
    }
    if (automaticDeactivation == PlatformDeactivationType::DEACTIVATE_ON_STAND) {
        Activated(false);
        OnPlatformDeactivated(mob);
    }
}

void ParentOnStandPlatform::UnParent(IMob* mob) {
    if (automaticActivation == PlatformActivationType::ACTIVATE_ON_LEAVE) {
        Activated(true);
        OnPlatformActivated(mob);
    }
    if (automaticDeactivation == PlatformDeactivationType::DEACTIVATE_ON_LEAVE) {
        Activated(false);
        OnPlatformDeactivated(mob);
    }
}

void CheckUnitScale(const Host::Component& platform, const char* text) {
    // World scale includes the parents: a scale of 0.5 under a parent of 2 passes.
    const Host::Vector3 s = platform.Transform().LossyScale();
    if (s.x != 1 || s.y != 1 || s.z != 1) Host::Log::Error(text);
}

} // namespace Kinetra
