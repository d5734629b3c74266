/*
 * A self-driven hop whose progress lives in a height, a speed and three flags that are set afresh
 * when a hop starts. Base collisions are switched off throughout, so the starting height and the
 * platform check tell it when to stop.
 */
#pragma once
#include <vector>

#include "framework/core/movement/damage_movement.hpp"

namespace Kinetra {

// The character hops up and falls back, passing through everything; a death hop leaves the
// platform and falls for good.
class DamageMovement_AnimationWithBobble : public DamageMovement {
public:
    static constexpr const char* Name = "Animation with Bobbble";
    static constexpr const char* Description =
        "Hops the character up and lets it fall back through everything.";
    static constexpr int BobbleHeightIndex = 0;
    static constexpr int MovementVariableCount = 1;
    static MovementInfo Info() { return {Name, Description}; }

    float bobbleHeight = 1;

    float originalHeight = 0;
    float initialVelocity = 0;
    int facingDirection = 0;
    // False from the hit until the first DoMove, which keeps control while the body has not moved
    // yet.
    bool hasAppliedVelocity = false;
    bool hasLeftPlatform = false;
    bool hasReachedPeak = false;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void Damage(const DamageInfo& info, bool death) override;
    void DoBobble();
    void DoMove() override;
    bool ForceMaintainControl() override;
    RaycastType ShouldDoBaseCollisions() const override { return RaycastType::NONE; }
    int FacingDirection() const override { return facingDirection; }
    Kinetra::AnimationState AnimationState() const override;

private:
    bool OnPlatform() const;
};

} // namespace Kinetra
