#pragma once
#include <vector>

#include "framework/movements/ground/ground_movement_digital.hpp"
#include "host/core/curve.hpp"

namespace Kinetra {

// A digital walk whose speed follows a curve over a loop: either a loop of its own length, or
// the play of the animator's walk state.
class GroundMovement_CurveDriven : public GroundMovement_Digital {
public:
    static constexpr const char* Name = "Special/Curve Driven";
    static constexpr const char* Description =
        "Ground movement whose walking speed follows a curve over a loop time or over the walk animation.";
    static constexpr int SpeedCurveIndex = 0;
    static constexpr int UseAnimationTimeIndex = 1;
    static constexpr int LoopTimeIndex = 2;
    static constexpr int MovementVariableCount = 3;
    static MovementInfo Info() { return {Name, Description}; }

    // Speed over normalised time 0..1.
    Host::AnimationCurve speedCurve;
    bool useAnimationTime = false;
    float loopTime = 1;
    Host::Ref<Host::Animator> myAnimator;
    float loopTimer = 0;

    Movement* Init(Character* c) override;
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void DoMove() override;

private:
    float NormalisedTime();
    void FindAnimator(const Host::Component& root);
    bool warnedLoopTime = false;
};

} // namespace Kinetra
