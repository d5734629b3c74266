#pragma once
#include "framework/core/movement/base_movement.hpp"

namespace Kinetra {

class GroundMovement : public BaseMovement<GroundMovement> {
public:
    static MovementInfo Info() {
        return {"Ground Movement", "The base ground movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    MovementFamily Family() const final { return MovementFamily::GROUND; }
    virtual bool WantsGroundControl() { return false; }
    virtual bool SupportsSlidingOnSlopes() const { return false; }
    virtual void ApplySlopeForce() {}
    // Drops the body by the smallest feet gap within the grounded look-ahead.
    virtual void SnapToGround();
};

} // namespace Kinetra
