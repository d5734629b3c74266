#pragma once
#include "framework/core/movement/special_movement.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class RailPlatform;

// Holds the character's control while it is locked on a rail platform: the rail carries it
// and its input drives the cart instead of walking.
class SpecialMovement_Rail : public SpecialMovement {
public:
    static constexpr const char* Name = "Rail Movement";
    static constexpr const char* Description =
        "A special movement which takes control while character is lokced on a rail platform.";
    static MovementInfo Info() { return {Name, Description}; }

    Host::Ref<RailPlatform> rail;

    Movement* Init(Character* c) override {
        AssignReferences(c);
        return this;
    }
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override {
        (void)movementData;
        return Init(c);
    }
    bool WantsSpecialMove() override;
    void GainControl() override;
    void LosingControl() override;
    Kinetra::AnimationState AnimationState() const override;
    int FacingDirection() const override;
    virtual bool ShouldBeAttachedToRail(RailPlatform* rail);
};

} // namespace Kinetra
