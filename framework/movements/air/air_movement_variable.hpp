#pragma once
#include <vector>

#include "framework/core/movement/air_movement.hpp"

namespace Kinetra {

// The hero's air movement: the jump rises higher the longer the jump button is held within a
// short window; fixed air speed. It asks the game's hero (through HeroHooks) whether it rides
// the skateboard (then it drifts and faces right) and whether it is hurt (then it reports no
// animation state, so the hurt animation stays).
class AirMovement_Variable : public AirMovement {
public:
    static constexpr const char* Name = "Digital/Variable Height Jump";
    static constexpr const char* Description =
        "An air movement whose jump rises higher the longer the jump button is held, with a fixed air speed.";
    static MovementInfo Info() { return {Name, Description}; }

    static constexpr float DefaultAirSpeed = 5;
    static constexpr float DefaultMinJumpHeight = 0.75f;
    static constexpr float DefaultMaxJumpHeight = 2.5f;
    static constexpr float DefaultMaxJumpAccelerationTime = 0.25f;
    static constexpr float DefaultRelativeJumpGravity = 1.5f;
    static constexpr float DefaultGroundedLeeway = 0.1f;

    static constexpr int AirSpeedIndex = 0;
    static constexpr int MinJumpHeightIndex = 1;
    static constexpr int MaxJumpHeightIndex = 2;
    static constexpr int MaxJumpAccelerationTimeIndex = 3;
    static constexpr int JumpRelativeGravityIndex = 4;
    static constexpr int GroundedLeewayIndex = 5;
    static constexpr int JumpWhenButtonHeldIndex = 6;
    static constexpr int CanDoubleJumpIndex = 7;
    static constexpr int MovementVariableCount = 8;

    // ---- Settings (read from the wrapper's slots; zero until then)
    float airSpeed = 0;
    float minJumpHeight = 0;
    float maxJumpHeight = 0;
    float maxJumpAccelerationTime = 0;
    float relativeJumpGravity = 0;
    float groundedLeeway = 0;
    bool jumpWhenButtonHeld = false;
    bool canDoubleJump = false;

    // The editor's starting slots: every setting at its default constant.
    static std::vector<MovementVariable> DefaultMovementData();

    Movement* Init(Character* c) override;
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;

    bool ShouldApplyGravity() const override { return false; }
    float CurrentGravity() const override;
    Kinetra::AnimationState AnimationState() const override;
    int AnimationPriority() const override { return showJumpStartedAnimation ? 5 : 0; }
    int FacingDirection() const override;
    bool ForceMaintainControl() override { return jumpStart; }
    void LosingControl() override;

    bool WantsJump() override;
    void DoJump() override;
    // Launches a jump of `newHeight`; the jump count is left as it is.
    void DoOverridenJump(float newHeight, int jumpCount) override;
    void DoMove() override;
    void MoveInX(float horizontalAxis, int horizontalAxisDigital, int runButton) override;
    void MoveInY() override;

    int JumpCount() const { return jumpCount; }
    bool JumpStarted() const { return jumpStart; }

protected:
    // Take-off speed that rises `height` under the jump gravity.
    float TakeOffSpeed(float height) const;

    float initialVelocity = 0;
    bool jumpStart = false;
    bool showJumpStartedAnimation = false;
    float jumpHeldTimer = 0;
    float startingYPosition = 0;
    float actualMaxJumpHeight = 0;
    int jumpCount = 0;
};

} // namespace Kinetra
