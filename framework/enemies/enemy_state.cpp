/*
 * Gives enemy states a readable form, used for example in the duplicate-row error of the
 * play-animation-only movement.
 */
#include "framework/enemies/enemy_state.hpp"

namespace Kinetra {

std::string EnemyStateName(EnemyState state) {
    switch (state) {
    case EnemyState::DEFAULT: return "DEFAULT";
    case EnemyState::HITTING: return "HITTING";
    case EnemyState::ATTACKING: return "ATTACKING";
    case EnemyState::SHOOTING: return "SHOOTING";
    case EnemyState::GUARD: return "GUARD";
    case EnemyState::PATROL: return "PATROL";
    case EnemyState::FLEE: return "FLEE";
    case EnemyState::DAMAGED: return "DAMAGED";
    case EnemyState::DEAD: return "DEAD";
    case EnemyState::FALLING: return "FALLING";
    case EnemyState::CHARGING: return "CHARGING";
    case EnemyState::HIDING: return "HIDING";
    case EnemyState::FLYING: return "FLYING";
    }
    // Reached only by a value that matches no case, such as 13 cast to EnemyState, which gives
    // "13". A new enumerator needs its own case, or it prints as a number.
    return std::to_string(static_cast<int32_t>(state));
}

} // namespace Kinetra
