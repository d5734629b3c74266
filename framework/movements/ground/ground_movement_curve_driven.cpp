/*
 * Varies the walking speed along a curve. DoMove turns time into a position in the loop, evaluates
 * speedCurve there and passes the result through the inherited friction and Walk steps, so the
 * base class's own speed is not used. The position comes from a timer kept here or from the
 * animator's walk state, and both Init overloads look the animator up when it is needed.
 */
#include "framework/movements/ground/ground_movement_curve_driven.hpp"

#include <cmath>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/anim/animator.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_CurveDriven, "Kinetra::GroundMovement_CurveDriven",
              HOST_BASE(GroundMovement_Digital), HOST_FIELD(speedCurve), HOST_FIELD(useAnimationTime),
              HOST_FIELD(loopTime), HOST_FIELD(myAnimator));

namespace {
// The animator state that shows the walk carries the walk state's name.
constexpr const char* kWalkStateName = "WALK";
} // namespace

void GroundMovement_CurveDriven::FindAnimator(const Host::Component& root) {
    myAnimator = root.GetComponentInChildren<Host::Animator>();
    if (!myAnimator) Host::Log::Warning("Trying to sync with animator time but no animator could be found.");
}

Movement* GroundMovement_CurveDriven::Init(Character* c) {
    AssignReferences(c);
    // The search starts at this component here, but at the character in the other overload.
    if (useAnimationTime) FindAnimator(*this);
    return this;
}

Movement* GroundMovement_CurveDriven::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    if (movementData.size() > 2) {
        speedCurve = movementData[SpeedCurveIndex].CurveValue();
        useAnimationTime = movementData[UseAnimationTimeIndex].BoolValue();
        if (!useAnimationTime) loopTime = movementData[LoopTimeIndex].FloatValue();
    } else {
        Host::Log::Error("Invalid movement data");
    }
    if (useAnimationTime && c) FindAnimator(*c);
    return this;
}

// Advances loopTimer as a side effect when the timer is in use, so a second call in the same frame
// would run the loop at double speed.
float GroundMovement_CurveDriven::NormalisedTime() {
    if (useAnimationTime) {
        Host::Animator* a = myAnimator.Get();
        if (AnimationState() != Kinetra::AnimationState::WALK || !a || !a->IsCurrentState(kWalkStateName))
            return 0;
        // Whole loops are dropped on return: 2.25 becomes 0.25.
        float n = a->NormalizedTime();
        return n - std::floor(n);
    }
    if (!(loopTime > 0)) {
        // A loop of no length has no position in it: hold the curve's start rather than divide by 0.
        if (!warnedLoopTime)
            Host::Log::Warning("Curve driven movement needs a loop time above 0; the speed stays at the "
                               "start of the curve.");
        warnedLoopTime = true;
        return 0;
    }
    // A valid loop time re-arms the warning, so it can appear again if the value later drops to 0.
    warnedLoopTime = false;
    loopTimer += TimeManager::FrameTime();
    // Subtracting keeps the overshoot: with a loop of 1, 0.95 plus a frame of 0.1 goes on at 0.05
    // instead of restarting at 0.
    if (loopTimer > loopTime) loopTimer -= loopTime;
    return loopTimer / loopTime;
}

void GroundMovement_CurveDriven::DoMove() {
    if (!character) return;
    const float t = NormalisedTime();
    Walk(DigitalInput(), ApplyFriction(speedCurve.Evaluate(t)));
}

} // namespace Kinetra
