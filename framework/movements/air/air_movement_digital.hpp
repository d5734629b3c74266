#pragma once
#include <vector>

#include "framework/core/movement/air_movement.hpp"

namespace Kinetra {

// A jump of fixed height reached exactly, optional mid-air jumps, fixed air speed.
class AirMovement_Digital : public AirMovement {
public:
    static constexpr const char* Name = "Digital/Basic";
    static constexpr const char* Description =
        "An air movement with a fixed jump height, optional double jumps and a fixed air speed.";
    static MovementInfo Info() { return {Name, Description}; }

    static constexpr float DefaultAirSpeed = 5;
    static constexpr float DefaultJumpHeight = 2;
    static constexpr float DefaultRelativeJumpGravity = 1;
    static constexpr float DefaultGroundedLeeway = 0.1f;
    static constexpr bool DefaultCanDoubleJump = false;
    static constexpr float DefaultDoubleJumpHeight = 2;

    static constexpr int AirSpeedIndex = 0;
    static constexpr int JumpHeightIndex = 1;
    static constexpr int JumpCurveIndex = 2;
    static constexpr int ShowJumpDetailsIndex = 3;
    static constexpr int JumpRelativeGravityIndex = 4;
    static constexpr int GroundedLeewayIndex = 5;
    static constexpr int CanDoubleJumpIndex = 6;
    static constexpr int DoubleJumpHeightIndex = 7;
    static constexpr int JumpWhenButtonHeldIndex = 8;
    static constexpr int MaxDoubleJumpCountIndex = 9;
    static constexpr int MovementVariableCount = 10;

    // The smallest rise of one frame while the jump still aims at its peak.
    static constexpr float MinimumRisePerFrame = 0.001f;

    // ---- Settings (read from the wrapper's slots; zero until then)
    float airSpeed = 0;
    float jumpHeight = 0;
    float relativeJumpGravity = 0;
    float groundedLeeway = 0;
    bool canDoubleJump = false;
    float doubleJumpHeight = 0;
    bool jumpWhenButtonHeld = false;
    int maxDoubleJumpCount = 0; // the highest jump count that may start an air jump; -1: no limit

    // The editor's starting slots: every setting at its default constant.
    static std::vector<MovementVariable> DefaultMovementData();

    Movement* Init(Character* c) override;
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;

    bool ShouldApplyGravity() const override { return false; }
    float CurrentGravity() const override;
    // JUMP once after a jump started (reading it clears the mark), else AIRBORNE or FALL.
    Kinetra::AnimationState AnimationState() const override;
    int AnimationPriority() const override { return showJumpStartedAnimation ? 5 : 0; }
    int FacingDirection() const override;
    bool ForceMaintainControl() override { return jumpStart && Enabled(); }
    void LosingControl() override;

    bool WantsJump() override;
    bool WantsAirControl() override;
    void DoJump() override;
    void DoOverridenJump(float newHeight, int newJumpCount) override;
    void DoMove() override;
    void MoveInX(float horizontalAxis, int horizontalAxisDigital, int runButton) override;
    void MoveInY() override;
    // No more air jumps until landing, and the rise stops where the character is.
    void HandleGravityFlipped(Host::Object* sender) override;

    int JumpCount() const { return jumpCount; }
    float ExpectedJumpPeak() const { return expectedJumpPeak; }

protected:
    float TakeOffSpeed(float height) const;
    float FlipSign() const;

    float initialVelocity = 0;
    float doubleJumpInitialVelocity = 0;
    bool jumpStart = false;
    mutable bool showJumpStartedAnimation = false;
    int jumpCount = 0;
    float expectedJumpPeak = 0;
};

} // namespace Kinetra

// A sample: jumps and flies in the direction the character faces, turning back at walls.
class AirMovement_DigitalInFacingDirection : public Kinetra::AirMovement_Digital {
public:
    static constexpr const char* Name = "Digital/Jump In Facing Direction";
    static constexpr const char* Description =
        "A basic digital jump that always moves in the faced direction and turns around at walls.";
    static Kinetra::MovementInfo Info() { return {Name, Description}; }

    int facingDirection = 0;

    void GainControl() override;
    void DoJump() override;
    void MoveInX(float horizontalAxis, int horizontalAxisDigital, int runButton) override;
    int FacingDirection() const override { return facingDirection; }
};
