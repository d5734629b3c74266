#pragma once
#include <vector>

#include "framework/core/movement/ground_movement.hpp"

namespace Kinetra {

// The digital walk for aiming: the character stands still once up or down is pressed.
class GroundMovement_DigitalStopOnUpDown : public GroundMovement {
public:
    static constexpr const char* Name = "Digital/No Up or Down";
    static constexpr const char* Description =
        "Ground movement which has 3 speeds and stands still while aiming up or down.";
    static constexpr int SpeedIndex = 0;
    static constexpr int MustReleaseKeysAfterAimingIndex = 1;
    static constexpr int MovementVariableCount = 2;
    static MovementInfo Info() { return {Name, Description}; }

    float speed = 5;
    // After aiming, stay still until every direction is let go (else until up and down are).
    bool mustReleaseKeysAfterAiming = false;

    Movement* Init(Character* c) override;
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void DoMove() override;
    void PostCollisionDoMove() override;
    void GainControl() override { upDownStarted = false; }
    Kinetra::AnimationState AnimationState() const override;
    int FacingDirection() const override;

    bool Stopped() const { return upDownStarted; }

protected:
    void OnUpdate() override;

private:
    int Horizontal() const;
    int Vertical() const;
    bool upDownStarted = false;
};

} // namespace Kinetra
