/*
 * Asks what a circle or box touches, whether a point lies in a collider, how far its bounds reach
 * and which layer pairs may collide. Each test makes its own TestScene, places colliders through
 * the shared builders and queries at once, with no step in between, so answers have to follow from
 * the current transforms. Positions are picked so that sorting by distance, or testing bounding
 * boxes alone, would give a different result. The last test needs no objects: it writes the layer
 * matrix and reads it back from both sides.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "host/core/log.hpp"
#include "physics_helpers.hpp"

using namespace Host;
using PhysicsTest::Box;
using PhysicsTest::Circle;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Creation order differs here from both left-to-right order (Left, Middle, Right) and
// nearest-first order (Middle leads), so neither could pass by accident.
TEST(Overlap, ResultsComeInCreationOrderWhateverTheLayout) {
    TestScene scene;
    Box(scene, "Right", {3, 0});
    Circle(scene, "Left", {-3, 0}, 0.5f, true); // triggers count
    Box(scene, "Middle", {0, 0});
    Box(scene, "Far", {30, 0});
    std::array<Ref<Collider2D>, 8> found;
    // Right begins at x 2.5 and Left ends at -2.5, both within 4; Far begins at 29.5. The return
    // value is the number of entries filled.
    ASSERT_EQ(Physics2D::OverlapCircleAll({0, 0}, 4, found), 3);
    EXPECT_EQ(found[0]->GameObject().Name(), "Right");
    EXPECT_EQ(found[1]->GameObject().Name(), "Left");
    EXPECT_EQ(found[2]->GameObject().Name(), "Middle");
    // The single form follows the same order: Middle covers the query centre, yet the first one
    // created is returned.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 4)->GameObject().Name(), "Right");

    std::array<Ref<Collider2D>, 2> two;
    // The 8 by 2 box spans x -4..4 and touches three colliders. The count stops at the buffer's
    // two entries, and the earliest created are kept.
    ASSERT_EQ(Physics2D::OverlapBoxAll({0, 0}, {8, 2}, 0, two), 2);
    EXPECT_EQ(two[1]->GameObject().Name(), "Left");
}

// A unit box at the origin (layer 4), tested against shapes near its corner and sides.
TEST(Overlap, ShapesAreTestedExactlyNotByTheirBoxes) {
    TestScene scene;
    auto& target = Box(scene, "Target", {0, 0}, {1, 1}, 4);
    struct Case {
        const char* name;
        bool circle;
        Vector2 center;
        float radius; // circle
        Vector2 size; // box
        float angle;  // box
        uint32_t mask;
        bool hits;
    };
    // The target's corner is (0.5, 0.5). From (0.9, 0.9) it is 0.4 * sqrt(2) = 0.57 away, beyond
    // radius 0.5 although the bounding boxes overlap; from (0.8, 0.8) it is 0.42. The box at x
    // 1.15 starts at 0.65 and misses, but turned by 45 degrees its corner reaches 1.15 - 0.71 =
    // 0.44.
    const Case cases[] = {
        {"circle past the corner", true, {0.9f, 0.9f}, 0.5f, {}, 0, Physics2D::kAllLayers, false},
        {"circle over the corner", true, {0.8f, 0.8f}, 0.5f, {}, 0, Physics2D::kAllLayers, true},
        {"point inside", true, {0.4f, -0.4f}, 0, {}, 0, Physics2D::kAllLayers, true},
        {"point outside", true, {0.6f, 0}, 0, {}, 0, Physics2D::kAllLayers, false},
        {"negative radius", true, {0, 0}, -1, {}, 0, Physics2D::kAllLayers, false},
        {"NaN centre", true, {kNaN, 0}, 1, {}, 0, Physics2D::kAllLayers, false},
        {"other layer only", true, {0, 0}, 1, {}, 0, ~(1u << 4), false},
        {"box beside", false, {1.15f, 0}, 0, {1, 1}, 0, Physics2D::kAllLayers, false},
        {"turned box reaches in", false, {1.15f, 0}, 0, {1, 1}, 45, Physics2D::kAllLayers, true},
        {"box of no size inside", false, {0.2f, 0.2f}, 0, {0, 0}, 0, Physics2D::kAllLayers, true},
        {"NaN angle", false, {0, 0}, 0, {1, 1}, kNaN, Physics2D::kAllLayers, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D* hit = c.circle ? Physics2D::OverlapCircle(c.center, c.radius, c.mask)
                                   : Physics2D::OverlapBox(c.center, c.size, c.angle, c.mask);
        EXPECT_EQ(hit, c.hits ? target.GetComponent<Collider2D>() : nullptr);
    }
}

TEST(Overlap, ColliderPointTestAndBounds) {
    TestScene scene;
    auto& bar = Box(scene, "Bar", {2, 1}, {4, 1});
    bar.Transform().Rotation(90);
    // The offset turns with the object: (1, 0) becomes (0, 1), so the box centre is (2, 2) and it
    // covers x 1.5..2.5, y 0..4. Point (3, 1) would be inside only if the rotation were ignored.
    bar.GetComponent<BoxCollider2D>()->Offset({1, 0}); // along the bar: up, once turned
    const auto& box = *bar.GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box.OverlapPoint({2, 3.9f}));
    EXPECT_FALSE(box.OverlapPoint({3, 1}));
    Bounds2D b = box.Bounds();
    EXPECT_NEAR(b.min.x, 1.5f, 1e-5f);
    EXPECT_NEAR(b.max.x, 2.5f, 1e-5f);
    EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max.y, 4.0f, 1e-5f);

    auto& ball = Circle(scene, "Ball", {0, 0}, 0.5f);
    // Radius 0.5 times 3 is 1.5 in both axes, so x 1.4 is inside although the x scale is 1.
    ball.Transform().LocalScale({1, 3, 1}); // a circle takes the larger scale
    EXPECT_NEAR(ball.GetComponent<Collider2D>()->Bounds().max.y, 1.5f, 1e-5f);
    EXPECT_TRUE(ball.GetComponent<Collider2D>()->OverlapPoint({1.4f, 0}));

    auto& line = scene.Create("Line");
    auto& edge = line.AddComponent<EdgeCollider2D>();
    edge.Points({{-1, 0}, {1, 2}});
    // The point lies exactly on the segment and still does not count.
    EXPECT_FALSE(edge.OverlapPoint({0, 1})) << "an edge has no inside";
    EXPECT_EQ(edge.Bounds().max, (Vector2{1, 2}));

    // Switched off: no point is inside, the bounds still follow the object.
    bar.GetComponent<BoxCollider2D>()->Enabled(false);
    EXPECT_FALSE(box.OverlapPoint({2, 3.9f}));
    EXPECT_NEAR(box.Bounds().max.y, 4.0f, 1e-5f);
}

TEST(Overlap, SettingsOfTheMatrixAreSymmetricAndChecked) {
    TestScene scene;
    // Replaces the whole row of layer 5: it now collides with layer 6 alone, and the same answer
    // must come with the layers swapped.
    Physics2D::SetLayerCollisionMask(5, 1u << 6);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(6, 5));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(7, 5));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(5, 7));
    // Passing false allows the pair again by adding bit 7 and keeps bit 6.
    Physics2D::IgnoreLayerCollision(5, 7, false);
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(5), (1u << 6) | (1u << 7));
    LogCapture capture;
    Physics2D::IgnoreLayerCollision(32, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Physics2D: layer 32 is outside 0..31"));
}

} // namespace
