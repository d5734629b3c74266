#pragma once
#include <cstdint>

namespace Kinetra {

// Which side of a body a ray belongs to. A ray "belongs to a mask" when
// rayType == (mask & rayType).
enum class RaycastType : int32_t {
    NONE = 0,
    SIDE_LEFT = 1,
    SIDE_RIGHT = 2,
    FOOT = 4,
    HEAD = 8,
    SIDES = 3,
    ALL = 15,
    ANY = 15,
};

constexpr RaycastType operator|(RaycastType a, RaycastType b) {
    return static_cast<RaycastType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr RaycastType operator&(RaycastType a, RaycastType b) {
    return static_cast<RaycastType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

struct RaycastTypeExtensions {
    // Every bit of `type` is set in `container`.
    static constexpr bool Contains(RaycastType container, RaycastType type) { return (container & type) == type; }
};

// The ray type's bits are all inside the mask.
constexpr bool BelongsTo(RaycastType rayType, RaycastType mask) { return rayType == (mask & rayType); }

} // namespace Kinetra
