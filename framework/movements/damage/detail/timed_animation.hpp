#pragma once
#include <vector>

#include "framework/core/movement/movement_variable.hpp"

namespace Kinetra::detail {

// The two settings of the damage movements that play an animation for a while: its length
// (slot 0) and whether the body falls meanwhile (slot 1). Exactly two slots, else the error
// "Invalid movement data." and the values stay.
void ReadTimedAnimation(const std::vector<MovementVariable>& movementData, float& animationLength, bool& applyGravity);

} // namespace Kinetra::detail
