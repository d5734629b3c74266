#pragma once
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

    Vector3 PointAt(float t) const;
    float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    const std::vector<Vector3>& Waypoints() const { return points_; }

private:
    Vector3 OnSegment(size_t segment, float u) const;
    std::vector<Vector3> points_;
    std::vector<float> lengths_; // cumulative length at each measuring step
    int resolution_ = 10;
};

} // namespace Host
