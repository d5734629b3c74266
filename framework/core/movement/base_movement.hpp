#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/core/movement/movement.hpp"

namespace Kinetra {

// Lets a level designer pick a movement variant of family T by class name; the variant is
// created as a sibling component and reads its settings from `movementData`.
class BaseMovementCore : public Movement {
public:
    static MovementInfo Info() {
        return {"Base Movement", "The base movement class, you shouldd't be seeing this did you forget to create a new MovementInfo?"};
    }

    Host::Ref<Movement> implementation;
    std::optional<std::string> movementType;
    std::vector<MovementVariable> movementData;

    bool MovementEnabled() const override;
    void MovementEnabled(bool on) override;
    Movement* Implementation() override;
    Movement* Init(Character* c) override;
    void OnDestroy() override;

    const std::optional<std::string>& MovementType() const { return movementType; }
    void MovementType(std::optional<std::string> t) { movementType = std::move(t); }
    std::vector<MovementVariable>& MovementData() { return movementData; }
    void MovementData(std::vector<MovementVariable> d) { movementData = std::move(d); }
    bool IsMovementDataDifferent(const std::vector<MovementVariable>* data) const;
};

// The wrapper of family T; the family bases derive from it.
template <class T>
class BaseMovement : public BaseMovementCore {};

} // namespace Kinetra
