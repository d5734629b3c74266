/*
 * Turns foot and head contacts into enter and leave calls on a trigger component. CustomCollide
 * counts the contacts as they come in, and OnLateUpdate compares the foot count with the standing
 * flag, then clears both counts for the next frame.
 */
#include "framework/world/trigger_platform.hpp"

#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(TriggerPlatformTrigger, "Kinetra::TriggerPlatformTrigger", HOST_BASE(Trigger));
HOST_REGISTER(TriggerPlatform, "Kinetra::TriggerPlatform", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(triggeEnterOnStand), HOST_FIELD(triggedOnHeadButt),
              HOST_FIELD(triggeLeaveOnEndStand));

void TriggerPlatform::Init() {
    Platform::Init();
    myTrigger = GetComponent<TriggerPlatformTrigger>();
}

bool TriggerPlatform::CustomCollide(PlatformCollisionArgs& args) {
    auto* c = dynamic_cast<Character*>(args.Character());
    if (!c || !args.RaycastCollider()) return false;
    const RaycastType type = args.RaycastCollider()->RaycastType();
    if (type == RaycastType::FOOT && c->Velocity().y <= 0) {
        // Only the first foot contact of a stand enters the trigger; further rays and later frames
        // find isBeingStoodOn already set.
        if (!isBeingStoodOn && triggeEnterOnStand && myTrigger) myTrigger->CharacterEnteredTrigger(c);
        isBeingStoodOn = true;
        ++feetCount;
        lastCharacterToStand = c;
    } else if (type == RaycastType::HEAD && c->Velocity().y > 0) {
        // headCount is cleared each frame, so several head rays hitting in one frame enter the
        // trigger once.
        if (headCount == 0 && triggedOnHeadButt && myTrigger) myTrigger->CharacterEnteredTrigger(c);
        ++headCount;
    }
    return false;
}

void TriggerPlatform::OnLateUpdate() {
    if (isBeingStoodOn && feetCount == 0) {
        isBeingStoodOn = false;
        if (triggeLeaveOnEndStand && myTrigger) myTrigger->CharacterLeftTrigger(lastCharacterToStand.Get());
        lastCharacterToStand.Reset();
    }
    feetCount = 0;
    headCount = 0;
}

} // namespace Kinetra
