#pragma once
#include "framework/animation/animation_bridge.hpp"
#include "framework/core/character_events.hpp"
#include "host/core/component.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

class IMob;

// Logs every animation-state change of its mob while enabled, as "WALK (0)": a tool for
// setting up animators, not for running levels.
class AnimationBridge_DebugLog : public Host::Component, public IAnimationBridge {
public:
    void Reset() override {}
    Host::Animator* Animator() const override { return nullptr; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Host::Ref<IMob> myCharacter;
    Host::Connection stateChanges_;
};

} // namespace Kinetra
