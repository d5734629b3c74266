#pragma once
#include <cstdint>
#include <type_traits>

#include "host/core/math.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/physics2d.hpp"

namespace Pelmora {

enum class RayDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

// One ray of a fan spread along one edge of a box collider. Callers cast a whole fan by
// calling once per index; nothing here allocates, so a fan can run every frame.
class PelmoraRayCast {
public:
    struct Ray {
        Host::Vector2 origin;
        Host::Vector2 direction;
    };

    // Where ray `index` of `numberOfRays` starts on the edge of `bounds` that faces
    // `direction`, the edge shortened by `dimentionSpace` at both ends. A fan of one ray (or
    // fewer) starts at the middle of the edge; an index outside the fan is held at its ends.
    // Another direction value gives a zero ray at the origin.
    static Ray FanRay(const Host::Bounds2D& bounds, int index, int numberOfRays, RayDirection direction,
                      float dimentionSpace);

    // The first hit of that ray within `rayDistance` against `mask`; empty on a miss.
    // `color` and `drawGizmo` ask for a debug line, which the host does not draw.
    static Host::RaycastHit2D RayCast(const Host::BoxCollider2D& box, int index, int NumberOfRays,
                                      RayDirection rayDirEnum, float rayDistance, uint32_t mask,
                                      float dimentionSpace, Host::Color color, bool drawGizmo = false);

    // Casts the same ray and calls `callback` (when given) with the collider hit, or with
    // nullptr on a miss. With a fan the callback runs once per ray, so the last ray's answer
    // is the last one the caller sees. Any callable taking a Host::Collider2D*, or nullptr.
    template <class Callback>
    static void RayCastCollider(const Host::BoxCollider2D& box, int index, int NumberOfRays,
                                RayDirection rayDirEnum, float rayDistance, uint32_t mask,
                                float dimentionSpace, Host::Color color, Callback&& callback,
                                bool drawGizmo = false) {
        Host::RaycastHit2D hit = RayCast(box, index, NumberOfRays, rayDirEnum, rayDistance, mask,
                                         dimentionSpace, color, drawGizmo);
        if constexpr (!std::is_same_v<std::decay_t<Callback>, std::nullptr_t>) {
            if constexpr (std::is_constructible_v<bool, Callback&>)
                if (!static_cast<bool>(callback)) return;
            callback(hit.Collider());
        }
    }
    template <class Callback>
    static void RayCastCollider(const Host::BoxCollider2D& box, int index, int NumberOfRays,
                                RayDirection rayDirEnum, float rayDistance, uint32_t mask, Host::Color color,
                                Callback&& callback, bool drawGizmo = false) {
        RayCastCollider(box, index, NumberOfRays, rayDirEnum, rayDistance, mask, 0.0f, color,
                        std::forward<Callback>(callback), drawGizmo);
    }
};

} // namespace Pelmora
