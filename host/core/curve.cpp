/*
 * Builds and samples curves whose keys lie in time order; AddKey keeps that order, and the end
 * checks and binary search in Evaluate rely on it.
 */
#include "host/core/curve.hpp"

#include <algorithm>

#include "host/core/registry.hpp"

namespace Host {

HOST_STRUCT(Keyframe, HOST_FIELD(time), HOST_FIELD(value), HOST_FIELD(inTangent), HOST_FIELD(outTangent));
HOST_STRUCT(AnimationCurve, HOST_FIELD(keys));

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key with the same time as existing ones goes after them.
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; }),
                key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The end checks leave a time strictly inside the keys, so `it` has a key before it.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    // Scaling by dt fits the slopes to the segment: Linear(0, 0, 2, 4) at time 1 gives 0.5 + 2 -
    // 0.5 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Host
