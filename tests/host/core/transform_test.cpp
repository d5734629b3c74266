/*
 * Checks how an object's world pose follows from its local values and its parent, along with moves
 * in own or world space, the range of angles and the active state. A test builds its objects in a
 * fresh TestScene and reads the results straight after the setters, with no frame stepped in
 * between.
 */
#include <gtest/gtest.h>

#include "host/core/test_scene.hpp"

namespace {

void ExpectNear(Host::Vector3 a, Host::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, SetParentKeepsTheWorldPose) {
    Host::TestScene scene;
    auto& platform = scene.Create("Platform");
    platform.Transform().Position({10, 2, 0});
    platform.Transform().Rotation(90);
    platform.Transform().LocalScale({2, 2, 1});
    auto& hero = scene.Create("Hero");
    hero.Transform().Position({11, 3, 0});

    // Seen from the platform, the hero is at (1, 1) in world axes; turning that back by 90 degrees
    // gives (1, -1), and dividing by the scale 2 gives the local (0.5, -0.5) checked below.
    hero.Transform().SetParent(&platform.Transform());
    ExpectNear(hero.Transform().Position(), {11, 3, 0});
    EXPECT_NEAR(hero.Transform().Rotation(), 0, 1e-4f);
    ExpectNear(hero.Transform().LossyScale(), {1, 1, 1});
    // local values are expressed in the rotated, scaled space of the platform
    ExpectNear(hero.Transform().LocalPosition(), {0.5f, -0.5f, 0});

    platform.Transform().Translate({1, 0, 0}, Host::Space::World);
    ExpectNear(hero.Transform().Position(), {12, 3, 0});

    hero.Transform().SetParent(nullptr);
    ExpectNear(hero.Transform().Position(), {12, 3, 0});
    EXPECT_EQ(hero.Transform().Parent(), nullptr);
}

TEST(Transform, TranslateInOwnSpaceUsesRotationButNotScale) {
    Host::TestScene scene;
    auto& o = scene.Create("O");
    o.Transform().Rotation(90);
    o.Transform().LocalScale({3, 3, 1});
    o.Transform().Translate({1, 0, 0});
    // (1, 0) turned by 90 degrees is (0, 1); had the scale counted, it would be (0, 3).
    ExpectNear(o.Transform().Position(), {0, 1, 0});
    o.Transform().Translate({1, 0, 0}, Host::Space::World);
    ExpectNear(o.Transform().Position(), {1, 1, 0});
}

TEST(Transform, RotationReadsInZeroTo360) {
    Host::TestScene scene;
    auto& o = scene.Create("O");
    for (auto [set, read] : std::vector<std::pair<float, float>>{{-90, 270}, {360, 0}, {725, 5}, {-360, 0}, {359.5f, 359.5f}}) {
        o.Transform().Rotation(set);
        EXPECT_NEAR(o.Transform().Rotation(), read, 1e-3f) << "set " << set;
        // The tolerance above would let a tiny negative angle pass, so the range is checked
        // exactly.
        EXPECT_GE(o.Transform().Rotation(), 0.0f);
        EXPECT_LT(o.Transform().Rotation(), 360.0f);
    }
}

TEST(Transform, DeactivatingAParentDeactivatesTheHierarchy) {
    Host::TestScene scene;
    auto& a = scene.Create("A");
    auto& b = scene.Create("B", &a.Transform());
    a.SetActive(false);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(b.ActiveInHierarchy());
    // Only A was switched off, so B is active again once it has no inactive parent.
    b.Transform().SetParent(nullptr);
    EXPECT_TRUE(b.ActiveInHierarchy());
}

TEST(Transform, NonFiniteValuesAreRefused) {
    Host::TestScene scene;
    auto& o = scene.Create("O");
    o.Transform().Position({1, 2, 0});
    o.Transform().Position({std::nanf(""), 0, 0});
    // One bad component refuses the whole vector: y stays 2 as well.
    ExpectNear(o.Transform().Position(), {1, 2, 0});
}

} // namespace
