#pragma once
#include <optional>
#include <string>

#include "framework/core/animation_state.hpp"
#include "framework/core/event_args.hpp"

namespace Kinetra {

class Character;

// The character concerned by an event, or none.
struct CharacterEventArgs : EventArgs {
    Kinetra::Character* Character = nullptr;
    CharacterEventArgs() = default;
    explicit CharacterEventArgs(Kinetra::Character* c) : Character(c) {}
    void Update(Kinetra::Character* c) { Character = c; }
};

struct AttackEventArgs : CharacterEventArgs {
    std::string Name;
    using CharacterEventArgs::CharacterEventArgs;
    virtual void UpdateAttackStartedArgs(const std::string& name) { Name = name; }
};

// A scene change or a respawn: names of the scene left, the scene entered and the respawn point
// (none for a scene change, or for a point that has no identifier).
struct SceneEventArgs : EventArgs {
    std::string PreviousScene;
    std::string NewScene;
    std::optional<std::string> RespawnPoint;
    SceneEventArgs() = default;
    SceneEventArgs(std::string previous, std::string next, std::optional<std::string> respawnPoint = std::nullopt)
        : PreviousScene(std::move(previous)), NewScene(std::move(next)), RespawnPoint(std::move(respawnPoint)) {}
};

// An animation-state change: state, previous state, override name and priority.
struct AnimationEventArgs : EventArgs {
    AnimationState State = AnimationState::NONE;
    AnimationState PreviousState = AnimationState::NONE;
    std::optional<std::string> OverrideState;
    int Priority = 0;

    AnimationEventArgs() = default;
    AnimationEventArgs(AnimationState state, AnimationState previous, std::optional<std::string> overrideState)
        : State(state), PreviousState(previous), OverrideState(std::move(overrideState)) {}

    virtual void UpdateAnimationEventArgs(AnimationState state, AnimationState previous, const std::optional<std::string>& overrideState) {
        UpdateAnimationEventArgs(state, previous, overrideState, 0);
    }
    virtual void UpdateAnimationEventArgs(AnimationState state, AnimationState previous,
                                          const std::optional<std::string>& overrideState, int priority) {
        State = state;
        PreviousState = previous;
        if (overrideState) {
            // assign keeps the string's capacity, so a reused record does not allocate
            if (OverrideState) *OverrideState = *overrideState;
            else OverrideState = overrideState;
        } else {
            OverrideState.reset();
        }
        Priority = priority;
    }
    virtual void UpdateAnimationOverrideState(const std::optional<std::string>& overrideState) {
        if (overrideState) {
            if (OverrideState) *OverrideState = *overrideState;
            else OverrideState = overrideState;
        } else {
            OverrideState.reset();
        }
    }
};

} // namespace Kinetra
