#pragma once
#include <vector>

namespace Host {

// One key of a curve: value at a time, with the slopes on its two sides.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve keyed by time, evaluated as cubic Hermite segments between keys and held at the end
// values outside them. An empty curve evaluates to 0.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    int Length() const { return static_cast<int>(keys.size()); }
    // Keeps the keys ordered by time.
    void AddKey(Keyframe key);
};

} // namespace Host
