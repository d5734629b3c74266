#pragma once
#include <vector>

#include "framework/movements/ground/ground_movement_digital.hpp"

namespace Kinetra {

// A run started by tapping a direction twice, then held at constant speed; while it does not
// run, the character's ordinary ground movement walks. A run interrupted by a jump resumes on
// landing while the direction stays held.
class GroundMovement_DigitalDoubleTapRun : public GroundMovement_Digital {
public:
    static constexpr const char* Name = "Digital/Double Tap Run";
    static constexpr const char* Description =
        "Ground movement which runs after a double tap of a direction.";
    static constexpr int CancelRunOnSideCollisionIndex = 1;
    static constexpr int MovementVariableCount = 2;
    static MovementInfo Info() { return {Name, Description}; }

    // Longest wait between the two taps that start a run.
    static constexpr float secondTapTime = 0.33f;
    // How long a run survives letting go, and so how long a turn may take.
    static constexpr float switchTapTime = 0.1f;

    bool cancelRunOnSideCollisions = false;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    bool WantsGroundControl() override;
    void DoMove() override;
    void LosingControl() override;
    Kinetra::AnimationState AnimationState() const override;

    bool IsRunning() const { return isRunning; }

protected:
    void OnUpdate() override;

private:
    void EndRun();

    float tapTimer = 0;
    int tapDirection = 0;
    bool isRunning = false;
    bool autoStartRunning = false;
    bool checkForAutoStart = false;
    bool hittingSides = false;
};

} // namespace Kinetra
