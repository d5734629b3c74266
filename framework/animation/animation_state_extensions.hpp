#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/animation_state.hpp"

namespace Kinetra {

// The names of the animation states. Animator states and clips are named after them, so a
// bridge plays `AsString(state)`.
class AnimationStateExtensions {
public:
    static constexpr int kCount = 152;

    // "IDLE", "WALK", "JUMP" ...; empty for a value that is no state. Never allocates.
    static const std::string& AsString(AnimationState state);
    // The state of a name, or none.
    static std::optional<AnimationState> FromString(std::string_view name);
    // Position of a state in the table (0 .. kCount-1), -1 for a value that is no state; lets
    // owners keep one flat array entry per state.
    static int IndexOf(AnimationState state);
    // Every state, in the order of the enumeration.
    static std::span<const AnimationState> All();
};

} // namespace Kinetra
