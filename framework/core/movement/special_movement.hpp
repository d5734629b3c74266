/*
 * Gives special moves their common base: a variant overrides the query to ask for control and the
 * action to perform the move, and by default neither does anything.
 */
#pragma once
#include "framework/core/movement/base_movement.hpp"

namespace Kinetra {

class SpecialMovement : public BaseMovement<SpecialMovement> {
public:
    static MovementInfo Info() {
        return {"Special Movement", "The base special movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    MovementFamily Family() const final { return MovementFamily::SPECIAL; }
    virtual bool WantsSpecialMove() { return false; }
    virtual void DoSpecialMove() {}
};

} // namespace Kinetra
