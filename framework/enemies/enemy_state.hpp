#pragma once
#include <cstdint>
#include <string>

namespace Kinetra {

// What an enemy is doing. The body sets only DEFAULT, DAMAGED, DEAD and FALLING; deciders choose
// the others and movements read them.
enum class EnemyState : int32_t {
    DEFAULT = 0,
    HITTING = 1,
    ATTACKING = 2,
    SHOOTING = 3,
    GUARD = 4,
    PATROL = 5,
    FLEE = 6,
    DAMAGED = 7,
    DEAD = 8,
    FALLING = 9,
    CHARGING = 10,
    HIDING = 11,
    FLYING = 12,
};

// The enumerator's name ("CHARGING"), or its number for a value outside the list.
std::string EnemyStateName(EnemyState state);

} // namespace Kinetra
