#pragma once
#include "framework/platforms/platform.hpp"
#include "framework/world/trigger.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// The trigger a trigger platform works: no contact area of its own.
class TriggerPlatformTrigger : public Trigger {
public:
    virtual bool CharacterEnteredTrigger(Character* character) { return EnterTrigger(character); }
    virtual bool CharacterLeftTrigger(Character* character) { return LeaveTrigger(character); }
};

// Enters its trigger when a character starts standing on it or head-butts it, and leaves it
// in the frame after the character stopped standing on it.
class TriggerPlatform : public Platform {
public:
    bool triggeEnterOnStand = false;
    bool triggedOnHeadButt = false;
    bool triggeLeaveOnEndStand = false;

    bool isBeingStoodOn = false;
    int feetCount = 0;
    int headCount = 0;
    Host::Ref<Kinetra::Character> lastCharacterToStand;
    Host::Ref<TriggerPlatformTrigger> myTrigger;

    void Init() override;
    bool CustomCollide(PlatformCollisionArgs& args) override;

    // After every component's per-frame step.
    void OnLateUpdate() override;
};

} // namespace Kinetra
