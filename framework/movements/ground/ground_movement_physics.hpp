#pragma once
#include <vector>

#include "framework/core/movement/ground_movement.hpp"

namespace Kinetra {

// A ground movement with momentum: input accelerates the body, friction drags it back, slopes
// pull it, and below a minimum speed it comes to rest.
class GroundMovement_Physics : public GroundMovement {
public:
    static constexpr const char* Name = "Physics/Standard";
    static constexpr const char* Description =
        "Ground movement with acceleration, friction and slope forces.";
    static constexpr int FrictionIndex = 0;
    static constexpr int UseAnalogueIndex = 1;
    static constexpr int SlopeAccelerationIndex = 2;
    static constexpr int QuiesceSpeedIndex = 3;
    static constexpr int IgnoreForceIndex = 4;
    static constexpr int AccelerationIndex = 5;
    static constexpr int MaxSpeedIndex = 6;
    static constexpr int StickToGroundIndex = 7;
    static constexpr int MovementVariableCount = 8;
    static constexpr float DefaultFriction = 5;
    static constexpr float DefaultSlopeAcceleration = 0;
    static constexpr float DefaultQuiesceSpeed = 0.5f;
    static constexpr float DefaultIgnoreForce = 2;
    static constexpr float DefaultAcceleration = 40;
    static constexpr float DefaultMaxSpeed = 8;
    static MovementInfo Info() { return {Name, Description}; }

    // Drag of a surface that reports no friction of its own.
    float friction = DefaultFriction;
    bool useAnalogueInput = false;
    float slopeAccelerationFactor = DefaultSlopeAcceleration;
    // Below this speed, with no force acting, the body stops.
    float quiesceSpeed = DefaultQuiesceSpeed;
    // Forces no stronger than this are ignored.
    float ignoreForce = DefaultIgnoreForce;
    float acceleration = DefaultAcceleration;
    float maxSpeed = DefaultMaxSpeed;
    bool stickToGround = false;
    // A force acted since the last move. The slope force comes after the collisions, so it is
    // seen by the next frame's move.
    bool hasAppliedForce = false;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    bool SupportsSlidingOnSlopes() const override { return true; }
    void ApplySlopeForce() override;
    void DoMove() override;
    void PostCollisionDoMove() override;
    Kinetra::AnimationState AnimationState() const override;
    int FacingDirection() const override;

protected:
    // Reads the eight shared slots; false (nothing read) when there are fewer.
    bool ReadPhysicsSlots(const std::vector<MovementVariable>& movementData, bool readAnalogue = true);
    int DigitalInput() const;
    float AnalogueInput() const;
    // The surface's friction, or the movement's own when the surface reports none (-1).
    float SurfaceFriction() const;
    // Slows `vx` by vx × friction × factor × dt; a change of sign stops it.
    float Drag(float vx, float factor = 1) const;
    // Adds `force` × dt to the horizontal velocity when it is stronger than `ignoreForce`.
    void AddSlopeForce(float force);
    // Drag, input force, speed limit and rest: the velocity of this frame, not yet moved by.
    float MomentumStep();
    // Stops a slow body that no force acts on.
    float Quiesce(float vx) const;
    // IDLE, SLIDE, SLIDE_DIR_CHANGE or `moving`.
    Kinetra::AnimationState MomentumState(Kinetra::AnimationState moving) const;
};

} // namespace Kinetra
