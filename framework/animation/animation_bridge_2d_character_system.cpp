/*
 * Turns a mob's animation-state changes into clip switches on the SimpleCharacter beside this
 * component. OnStart finds the mob, subscribes to its event and resolves every state to a clip
 * name once, so the handler only has to index a table. Without a mob it stops early, leaving no
 * subscription and an empty table. The subscription lasts until OnDestroy.
 */
#include "framework/animation/animation_bridge_2d_character_system.hpp"

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/core/mob.hpp"
#include "framework/animation/simple_character.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(AnimationMapping, HOST_FIELD(state), HOST_FIELD(animationName));
HOST_REGISTER(AnimationBridge_2DCharacterSystem, "Kinetra::AnimationBridge_2DCharacterSystem",
              HOST_FIELD(mappings));

void AnimationBridge_2DCharacterSystem::OnStart() {
    IMob* mob = nullptr;
    // The direct parent is asked first and the component's own object second; ancestors further up
    // are not searched.
    if (Host::Transform* parent = Transform().Parent()) mob = parent->GameObject().GetComponent<IMob>();
    if (!mob) mob = GetComponent<IMob>();
    myCharacter.Reset(mob);
    if (!myCharacter) {
        Host::Log::Error("Platform Animator unable to find Character or Enemy reference");
        return;
    }
    stateChanges_ = myCharacter->ChangeAnimationStateEvent().Subscribe(
        this, [this](Host::Object*, const AnimationEventArgs& args) {
            const int i = AnimationStateExtensions::IndexOf(args.State);
            // A value that is no state has a negative index and is ignored, as is any change while
            // there is no SimpleCharacter.
            if (i >= 0 && myAnimator) myAnimator->SwitchAnimation(mappingLookup_[static_cast<size_t>(i)]);
        });
    myAnimator.Reset(GetComponent<CharacterSystem2D::SimpleCharacter>());
    if (!myAnimator) Host::Log::Error("Platform Animator unable to find a SimpleCharacter on its object");

    const auto states = AnimationStateExtensions::All();
    mappingLookup_.assign(states.size(), std::string());
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimationMapping* first = nullptr;
        for (const auto& m : mappings)
            if (m.state == states[i]) {
                first = &m;
                break;
            }
        // Only the first mapping for a state counts. If that one has an empty name, the state's
        // own name is used even when a later mapping for the same state has a clip.
        mappingLookup_[i] = first && !first->animationName.empty()
                               ? first->animationName
                               : AnimationStateExtensions::AsString(states[i]);
    }
}

void AnimationBridge_2DCharacterSystem::OnDestroy() {
    stateChanges_.Disconnect();
}

const std::string& AnimationBridge_2DCharacterSystem::AnimationNameFor(Kinetra::AnimationState state) const {
    // The return type is a reference, so the empty answer needs a string that outlives the call.
    // It also covers calls made before OnStart has filled the table.
    static const std::string none;
    const int i = AnimationStateExtensions::IndexOf(state);
    return i >= 0 && static_cast<size_t>(i) < mappingLookup_.size() ? mappingLookup_[static_cast<size_t>(i)]
                                                                   : none;
}

} // namespace Kinetra
