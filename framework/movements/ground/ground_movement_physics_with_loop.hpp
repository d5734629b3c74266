#pragma once
#include <vector>

#include "framework/movements/ground/ground_movement_physics.hpp"

namespace Kinetra {

// The physics walk on slopes steeper than 60 degrees: too slow, the body slides back down;
// fast enough, it runs the slope as a loop, with gravity turning with the body.
class GroundMovement_PhysicsWithLoop : public GroundMovement_Physics {
public:
    static constexpr const char* Name = "Physics/With Loops";
    static constexpr const char* Description =
        "Physics ground movement which slides back down steep slopes and runs full loops.";
    static constexpr int LoopSpeedIndex = 8;
    static constexpr int SlideTimeIndex = 9;
    static constexpr int MovementVariableCount = 10;
    static constexpr float DefaultLoopSpeed = 14;
    static constexpr float DefaultSlideTime = 1.5f;
    static constexpr float LoopCutOffPoint = 60;
    static MovementInfo Info() { return {Name, Description}; }

    float loopSpeed = 14;
    float slideDownTime = 1;

    bool isLooping = false;
    float slideDownTimer = 0;
    float localFallVelocity = 0;
    int autoLoopDirection = 0;  // 1 or -1 while a loop runs
    int slideDownDirection = 0; // the way a slide back goes

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    bool ShouldApplyGravity() const override { return false; }
    void ApplySlopeForce() override;
    void DoMove() override;
    bool ForceMaintainControl() override;
    void GainControl() override;
    void LosingControl() override;
    RaycastType ShouldDoBaseCollisions() const override;
    Kinetra::AnimationState AnimationState() const override;

protected:
    void OnUpdate() override;

private:
    float Slope() const;
    void UpdateLoopState(int h, float vx);
};

} // namespace Kinetra
