/*
 * Gives climbing movements their common base: a query that asks for control, and settings that
 * tell a variant how to recognise a ladder.
 */
#pragma once
#include <string>

#include "framework/core/movement/base_movement.hpp"

namespace Kinetra {

class ClimbMovement : public BaseMovement<ClimbMovement> {
public:
    static MovementInfo Info() {
        return {"Climb Movement", "The base climb movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    MovementFamily Family() const final { return MovementFamily::CLIMB; }
    virtual bool WantsClimb() { return false; }
    virtual bool DetectLaddersByTag() const { return detectLaddersByTag; }
    virtual void DetectLaddersByTag(bool v) { detectLaddersByTag = v; }
    virtual const std::string& LadderLayerOrTagName() const { return ladderLayerOrTagName; }
    virtual void LadderLayerOrTagName(std::string v) { ladderLayerOrTagName = std::move(v); }
    // Climbing opts out of the base class's default, which is to allow rotations.
    bool ShouldDoRotations() const override { return false; }

protected:
    // Selects how ladderLayerOrTagName is read: as a tag when true, as a layer name when false.
    bool detectLaddersByTag = false;
    std::string ladderLayerOrTagName;
};

} // namespace Kinetra
