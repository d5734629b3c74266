/*
 * Reads the settings of timed damage animations, checking the size first so that a bad list
 * changes neither value.
 */
#include "framework/movements/damage/detail/timed_animation.hpp"

#include "host/core/log.hpp"

namespace Kinetra::detail {

void ReadTimedAnimation(const std::vector<MovementVariable>& movementData, float& animationLength, bool& applyGravity) {
    if (movementData.size() != 2) {
        Host::Log::Error("Invalid movement data.");
        return;
    }
    animationLength = movementData[0].FloatValue();
    applyGravity = movementData[1].BoolValue();
}

} // namespace Kinetra::detail
