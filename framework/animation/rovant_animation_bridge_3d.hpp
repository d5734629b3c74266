#pragma once
#include <optional>
#include <string>

#include "framework/animation/animator_bridge_base.hpp"
#include "framework/core/animation_state.hpp"

namespace Kinetra {

// Drives the animator in its children through parameters rather than by state names: the int
// parameters "State" and "PreviousState" (the states' numbers) and the bool "HasPlayed" on each
// change; the floats "VelocityX" and "VelocityY" and the int "FacingDirection" every frame. The
// controller's transitions on those parameters decide what plays. Override names switch sets
// as in the 2D bridge.
class RovantAnimationBridge_3D : public AnimatorBridgeBase {
public:
    // A replayed animation shorter than this starts again from its beginning.
    static constexpr float OneShotLength = 0.25f;

    // Holds a change back until the animator has shown the current state for a frame.
    bool ensureStatePlaysForOneFrame = false;

    void Reset() override;

    Kinetra::AnimationState State() const { return state; }
    Kinetra::AnimationState QueuedState() const { return queuedState; }
    bool HasPlayed() const { return hasPlayed; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void AnimationStateChanged(const AnimationEventArgs& args) override;

private:
    void Apply(Kinetra::AnimationState previous, Kinetra::AnimationState next);
    void SwitchSet(const std::optional<std::string>& overrideState);
    void Respawned();

    Kinetra::AnimationState state = Kinetra::AnimationState::NONE;
    Kinetra::AnimationState queuedState = Kinetra::AnimationState::NONE;
    bool hasPlayed = false;
    Host::Connection respawns_;
};

// The 3D bridge that also sets the float "SlopeRotation" (the mob's actual slope rotation)
// after its frame step.
class RovantAnimationBridge_3DExtraParams : public RovantAnimationBridge_3D {
protected:
    void OnUpdate() override;
};

} // namespace Kinetra
