#pragma once
#include <cstddef>
#include <string>
#include <utility>

#include "host/core/curve.hpp"
#include "host/core/game_object.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// One typed setting slot of a movement; a variant reads its settings from fixed indices.
struct MovementVariable {
    float floatValue = 0;
    int intValue = 0;
    std::string stringValue;
    bool boolValue = false;
    Host::Vector2 vector2Value;
    Host::Ref<Host::GameObject> sceneObjectValue;
    Host::AnimationCurve curveValue;

    MovementVariable() = default;
    explicit MovementVariable(float v) : floatValue(v) {}
    explicit MovementVariable(int v) : intValue(v) {}
    explicit MovementVariable(std::string v) : stringValue(std::move(v)) {}
    explicit MovementVariable(bool v) : boolValue(v) {}
    explicit MovementVariable(Host::Vector2 v) : vector2Value(v) {}
    explicit MovementVariable(Host::AnimationCurve v) : curveValue(std::move(v)) {}
    // Copies every value except the curve; a missing source leaves the defaults.
    explicit MovementVariable(const MovementVariable* other);
    MovementVariable(const MovementVariable&) = default;
    MovementVariable& operator=(const MovementVariable&) = default;

    float FloatValue() const { return floatValue; }
    void FloatValue(float v) { floatValue = v; }
    int IntValue() const { return intValue; }
    void IntValue(int v) { intValue = v; }
    const std::string& StringValue() const { return stringValue; }
    void StringValue(std::string v) { stringValue = std::move(v); }
    bool BoolValue() const { return boolValue; }
    void BoolValue(bool v) { boolValue = v; }
    Host::Vector2 Vector2Value() const { return vector2Value; }
    void Vector2Value(Host::Vector2 v) { vector2Value = v; }
    Host::GameObject* SceneObjectValue() const { return sceneObjectValue.Get(); }
    void SceneObjectValue(Host::GameObject* v) { sceneObjectValue.Reset(v); }
    const Host::AnimationCurve& CurveValue() const { return curveValue; }
    void CurveValue(Host::AnimationCurve v) { curveValue = std::move(v); }

    // Equal float, int, string, bool and vector values; scene object and curve are not compared.
    bool operator==(const MovementVariable& o) const;
    size_t HashCode() const;
};

} // namespace Kinetra
