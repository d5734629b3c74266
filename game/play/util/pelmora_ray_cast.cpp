/*
 * Casts one ray of a fan that starts on a box's edge and points away from the box. FanRay works
 * out origin and direction from the bounds alone, and RayCast passes them to the physics query.
 */
#include "game/play/util/pelmora_ray_cast.hpp"

#include <algorithm>

namespace Pelmora {

PelmoraRayCast::Ray PelmoraRayCast::FanRay(const Host::Bounds2D& bounds, int index, int numberOfRays,
                                           RayDirection direction, float dimentionSpace) {
    const float x0 = bounds.min.x, y0 = bounds.min.y, x1 = bounds.max.x, y1 = bounds.max.y;
    const float s = dimentionSpace;
    Host::Vector2 first, second, dir;
    // Index 0 is the top ray for Left and Right and the leftmost for Up and Down. A space above
    // half the edge makes the two ends cross and reverses that order.
    switch (direction) {
    case RayDirection::Left:
        first = {x0, y1 - s};
        second = {x0, y0 + s};
        dir = {-1, 0};
        break;
    case RayDirection::Right:
        first = {x1, y1 - s};
        second = {x1, y0 + s};
        dir = {1, 0};
        break;
    case RayDirection::Up:
        first = {x0 + s, y1};
        second = {x1 - s, y1};
        dir = {0, 1};
        break;
    case RayDirection::Down:
        first = {x0 + s, y0};
        second = {x1 - s, y0};
        dir = {0, -1};
        break;
    default:
        return {};
    }
    // Testing for more than one ray also avoids dividing by zero. Three rays down from a box
    // spanning x = 0 to 4 with space 0.5 get t = 0, 0.5 and 1, so they start at x = 0.5, 2 and
    // 3.5.
    float t = numberOfRays > 1 ? static_cast<float>(index) / static_cast<float>(numberOfRays - 1) : 0.5f;
    t = std::clamp(t, 0.0f, 1.0f);
    return {Host::Vector2::Lerp(first, second, t), dir};
}

Host::RaycastHit2D PelmoraRayCast::RayCast(const Host::BoxCollider2D& box, int index, int NumberOfRays,
                                           RayDirection rayDirEnum, float rayDistance, uint32_t mask,
                                           float dimentionSpace, Host::Color, bool) {
    Ray ray = FanRay(box.Bounds(), index, NumberOfRays, rayDirEnum, dimentionSpace);
    return Host::Physics2D::Raycast(ray.origin, ray.direction, rayDistance, mask);
}

} // namespace Pelmora
