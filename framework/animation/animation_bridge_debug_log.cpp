/*
 * Writes a mob's animation-state changes to the log, subscribing in OnStart and disconnecting in
 * OnDestroy; if no mob is found, an error is logged and nothing is subscribed.
 */
#include "framework/animation/animation_bridge_debug_log.hpp"

#include <string>

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/core/mob.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(AnimationBridge_DebugLog, "Kinetra::AnimationBridge_DebugLog");

void AnimationBridge_DebugLog::OnStart() {
    myCharacter.Reset(GetComponentInParent<IMob>());
    if (!myCharacter) {
        Host::Log::Error("Animation Bridge (Debug Log) unable to find Character or Enemy reference");
        return;
    }
    stateChanges_ = myCharacter->ChangeAnimationStateEvent().Subscribe(
        this, [this](Host::Object*, const AnimationEventArgs& args) {
            // Disabling the component does not end the subscription, so the check is made per
            // event and logging resumes once it is enabled again.
            if (!Enabled()) return;
            Host::Log::Info(AnimationStateExtensions::AsString(args.State) + " (" +
                            std::to_string(args.Priority) + ")");
        });
}

void AnimationBridge_DebugLog::OnDestroy() {
    stateChanges_.Disconnect();
}

} // namespace Kinetra
