/*
 * Builds a smooth curve through waypoints and maps a fraction of its measured length to a point.
 * Assign stores the points and calls Measure, which tabulates cumulative chord lengths; PointAt
 * searches that table and evaluates the segment it finds with OnSegment.
 */
#include "host/tween/catmull_rom_path.hpp"

#include <algorithm>

namespace Host {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> waypoints, int resolution) {
    if (waypoints.empty()) {
        resolution_ = std::clamp(resolution, 1, 100);
        return;
    }
    Assign(waypoints.front(), std::span<const Vector3>(waypoints).subspan(1), false, resolution);
}

void CatmullRomPath::Assign(Vector3 start, std::span<const Vector3> points, bool relative, int resolution) {
    // At least 1, because Measure and PointAt divide by it.
    resolution_ = std::clamp(resolution, 1, 100);
    points_.clear();
    lengths_.clear();
    points_.reserve(points.size() + 1);
    Add(start);
    for (const Vector3& p : points)
        Add(relative ? start + p : p);
    Measure();
}

void CatmullRomPath::Add(Vector3 point) {
    if (points_.empty() || !(points_.back() == point)) points_.push_back(point); // a repeated point adds no segment
}

void CatmullRomPath::Measure() {
    if (points_.size() < 2) return;
    const size_t segments = points_.size() - 1;
    // Three points at resolution 10 give 21 entries, the first being 0. With fewer than two points
    // the table stays empty and Length() is 0.
    lengths_.reserve(segments * static_cast<size_t>(resolution_) + 1);
    lengths_.push_back(0);
    Vector3 last = points_.front();
    for (size_t s = 0; s < segments; ++s)
        for (int j = 1; j <= resolution_; ++j) {
            Vector3 p = OnSegment(s, static_cast<float>(j) / static_cast<float>(resolution_));
            lengths_.push_back(lengths_.back() + Vector3::Distance(last, p));
            last = p;
        }
}

Vector3 CatmullRomPath::OnSegment(size_t s, float u) const {
    const size_t n = points_.size();
    const Vector3& p1 = points_[s];
    const Vector3& p2 = points_[s + 1];
    // At either end the missing neighbour is mirrored: coordinates p1 = 2 and p2 = 5 give p0 = -1.
    Vector3 p0 = s > 0 ? points_[s - 1] : p1 * 2 - p2;
    Vector3 p3 = s + 2 < n ? points_[s + 2] : p2 * 2 - p1;
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

Vector3 CatmullRomPath::PointAt(float t) const {
    if (points_.empty()) return {};
    if (points_.size() < 2 || Length() <= 0) return points_.front();
    t = Mathf::Clamp01(t);
    if (t >= 1) return points_.back();
    float d = t * Length();
    size_t k = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin());
    k = std::clamp<size_t>(k, 1, lengths_.size() - 1);
    float a = lengths_[k - 1], b = lengths_[k];
    float frac = b > a ? (d - a) / (b - a) : 0;
    // Entry k closes step k - 1. At resolution 10, k = 14 gives step 13, so segment 1 and u = (3 +
    // frac) / 10.
    size_t step = k - 1;
    size_t segment = step / static_cast<size_t>(resolution_);
    float u = (static_cast<float>(step % static_cast<size_t>(resolution_)) + frac) /
              static_cast<float>(resolution_);
    return OnSegment(segment, u);
}

} // namespace Host
