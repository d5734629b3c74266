#pragma once
#include <any>

#include "host/core/component.hpp"

namespace Kinetra {

class Character;

// A requirement placed beside a movement, platform, door, attack or trigger. `other` is the
// owner that asks (the movement, trigger or door, or the ray that touched a platform).
class AdditionalCondition : public Host::Component {
public:
    bool applyOnInverse = false;

    virtual bool CheckCondition(Character* character, const std::any& other) {
        (void)character;
        (void)other;
        return true;
    }
    virtual bool CheckInverseCondition(Character* character, const std::any& other) {
        return applyOnInverse ? CheckCondition(character, other) : true;
    }
    virtual void Activated(Character* character, const std::any& other) {
        (void)character;
        (void)other;
    }
};

} // namespace Kinetra
