#pragma once
#include <span>
#include <vector>

#include "host/core/math.hpp"

namespace Host {

// A Catmull-Rom curve through a list of waypoints, walked at an even speed: each segment is
// measured in `resolution` steps, and PointAt(t) lies at the fraction t of the measured length.
// The curve's ends continue the first and last segments.
class CatmullRomPath {
public:
    CatmullRomPath() = default;
    CatmullRomPath(std::vector<Vector3> waypoints, int resolution);
    // Makes this the curve from `start` through `points` (offsets from `start` when `relative`),
    // in the storage of the curve it replaces: a path rebuilt for a path of no more points
    // allocates nothing.
    void Assign(Vector3 start, std::span<const Vector3> points, bool relative, int resolution);

    Vector3 PointAt(float t) const;
    float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    const std::vector<Vector3>& Waypoints() const { return points_; }

private:
    Vector3 OnSegment(size_t segment, float u) const;
    void Add(Vector3 point);
    void Measure();
    std::vector<Vector3> points_;
    std::vector<float> lengths_; // cumulative length at each measuring step
    int resolution_ = 10;
};

} // namespace Host
