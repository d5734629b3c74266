#pragma once
#include <string>
#include <vector>

#include "framework/animation/animation_bridge.hpp"
#include "framework/core/animation_state.hpp"
#include "framework/core/character_events.hpp"
#include "host/core/component.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

class IMob;
namespace CharacterSystem2D {
class SimpleCharacter;
}

// A state and the clip name that shows it; an empty name means the state's own name.
struct AnimationMapping {
    Kinetra::AnimationState state = Kinetra::AnimationState::IDLE;
    std::string animationName;
};

// Drives the SimpleCharacter on its object by clip names: every state plays the clip its first
// mapping names, or the clip named after the state.
class AnimationBridge_2DCharacterSystem : public Host::Component, public IAnimationBridge {
public:
    std::vector<AnimationMapping> mappings;

    void Reset() override {}
    Host::Animator* Animator() const override { return nullptr; }

    // The clip name a state plays; empty for a value that is no state.
    const std::string& AnimationNameFor(Kinetra::AnimationState state) const;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Host::Ref<IMob> myCharacter;
    Host::Ref<CharacterSystem2D::SimpleCharacter> myAnimator;
    std::vector<std::string> mappingLookup_; // by state table index
    Host::Connection stateChanges_;
};

} // namespace Kinetra
