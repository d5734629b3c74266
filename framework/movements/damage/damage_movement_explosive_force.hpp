#pragma once
#include <vector>

#include "framework/core/movement/damage_movement.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

// A knock-back: the hit throws the character away from its direction, and drag and gravity
// bring it down.
class DamageMovement_ExplosiveForce : public DamageMovement {
public:
    static constexpr const char* Name = "Explosion Force";
    static constexpr const char* Description = "Knocks the character back away from the hit.";
    static constexpr int ForceMultiplierIndex = 0;
    static constexpr int UseAirMovementIndex = 1;
    static constexpr int ExplosionTimeIndex = 2;
    static constexpr int DragIndex = 3;
    static constexpr int FixedForceIndex = 4;
    static constexpr int CancelOnGroundedIndex = 5;
    static constexpr int MovementVariableCount = 6;
    static constexpr float DefaultExplosionTime = 1;
    static constexpr float DefaultDrag = 5;
    static inline const Host::Vector2 DefaultExplosionForce{5, 10};
    static MovementInfo Info() { return {Name, Description}; }

    Host::Vector2 forceMultiplier = DefaultExplosionForce;
    // The default air movement moves the body (with no horizontal input) instead of the drag.
    bool useAirMovement = false;
    float explosionTime = DefaultExplosionTime;
    float drag = DefaultDrag;
    // The force is the multiplier itself, turned away from the hit in x.
    bool fixedForce = false;
    bool cancelOnGrounded = false;

    float explosionTimer = 0;
    Host::Vector2 explosionForce;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void Damage(const DamageInfo& info, bool death) override;
    void DoMove() override;
    bool ShouldApplyGravity() const override;
    bool ForceMaintainControl() override;
    Kinetra::AnimationState AnimationState() const override { return Kinetra::AnimationState::HURT_NORMAL; }

protected:
    void OnUpdate() override;
};

} // namespace Kinetra
