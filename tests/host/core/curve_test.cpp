/*
 * Checks curve values between keys, beyond both ends and without any keys.
 */
#include "host/core/curve.hpp"

#include <gtest/gtest.h>

namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    Host::AnimationCurve linear = Host::AnimationCurve::Linear(0, 0, 2, 4);
    // With flat tangents the value is 3t^2 - 2t^3: 0.1875 - 0.03125 = 0.15625 at 0.25.
    Host::AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}}); // ease in and out
    struct Case {
        const Host::AnimationCurve* curve;
        float time, value;
    } cases[] = {
        {&linear, -1, 0}, {&linear, 0, 0}, {&linear, 0.5f, 1}, {&linear, 1, 2}, {&linear, 2, 4}, {&linear, 3, 4},
        {&flat, 0.5f, 0.5f}, {&flat, 0.25f, 0.15625f}, {&flat, 5, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << "t=" << c.time;
    EXPECT_EQ(Host::AnimationCurve().Evaluate(1), 0);
}

} // namespace
