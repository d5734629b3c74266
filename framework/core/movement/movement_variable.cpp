/*
 * Registers the setting slot's fields and implements its copying, comparison and hashing.
 */
#include "framework/core/movement/movement_variable.hpp"

#include <functional>

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(MovementVariable, HOST_FIELD(floatValue), HOST_FIELD(intValue), HOST_FIELD(stringValue), HOST_FIELD(boolValue),
            HOST_FIELD(vector2Value), HOST_FIELD(sceneObjectValue), HOST_FIELD(curveValue));

// Takes a pointer so that the source may be null; the ordinary copy constructor, unlike this one,
// also copies the curve.
MovementVariable::MovementVariable(const MovementVariable* other) {
    if (!other) return;
    floatValue = other->floatValue;
    intValue = other->intValue;
    stringValue = other->stringValue;
    boolValue = other->boolValue;
    vector2Value = other->vector2Value;
    sceneObjectValue = other->sceneObjectValue;
}

bool MovementVariable::operator==(const MovementVariable& o) const {
    // The identity test comes first so that a variable holding a NaN float still equals itself.
    return this == &o || (floatValue == o.floatValue && intValue == o.intValue && stringValue == o.stringValue &&
                          boolValue == o.boolValue && vector2Value == o.vector2Value);
}

// Covers the same fields as operator==, so equal variables hash alike. Keep the two in step when a
// field is added.
size_t MovementVariable::HashCode() const {
    return std::hash<float>{}(floatValue) ^ std::hash<int>{}(intValue) ^ std::hash<std::string>{}(stringValue) ^
           std::hash<bool>{}(boolValue) ^ std::hash<float>{}(vector2Value.x) ^ std::hash<float>{}(vector2Value.y);
}

} // namespace Kinetra
