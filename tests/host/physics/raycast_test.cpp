/*
 * Checks ray queries: the closest hit, hits in order, batches and lines between two points, then
 * whether casts see changes made to objects in the same frame. One table of rays drives both the
 * single cast and the batch, so a batch is held to the results of separate casts. The RaycastTest
 * fixture builds a fixed row of shapes and steps once before each test. The later tests build
 * their own scenes, change transforms or switch colliders, and cast again without stepping, so the
 * queries themselves must work from current positions. The tile test repeats the batch comparison
 * where rays share colliders and meet their seams.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "host/core/layers.hpp"
#include "physics_helpers.hpp"

using namespace Host;
using PhysicsTest::Box;
using PhysicsTest::Circle;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Together with kNaN this feeds the rows that must end as plain misses, whichever argument is not
// finite.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A row of shapes along +x, one above the origin on a high layer, one edge below:
//   A box 2.5..3.5 (layer 0), B box 5.5..6.5 (layer 8), C circle 8.5..9.5, T trigger 11.5..12.5,
//   High box y 4.5..5.5 (layer 20), Edge segment x -1..1 at y = -5.
class RaycastTest : public ::testing::Test {
protected:
    // Creation order matters as well as position, because equal distances are settled by it. Tests
    // that add shapes later put them away from this row.
    void SetUp() override {
        Box(scene, "A", {3, 0});
        Box(scene, "B", {6, 0}, {1, 1}, 8);
        Circle(scene, "C", {9, 0}, 0.5f);
        Box(scene, "T", {12, 0}, {1, 1}, 0, true);
        Box(scene, "High", {0, 5}, {1, 1}, 20);
        auto& edge = scene.Create("Edge");
        edge.Transform().Position({0, -5});
        edge.AddComponent<EdgeCollider2D>().Points({{-1, 0}, {1, 0}});
        scene.Step();
    }
    TestScene scene;
};

// Input and expected result of one cast. A null hit makes the check stop after confirming the
// miss, so the last two fields then carry no meaning.
struct RayCase {
    const char* name;
    Vector2 origin, direction;
    float distance;
    uint32_t mask;
    const char* hit; // nullptr: a miss
    float hitDistance;
    Vector2 normal;
};

// Distances run from the origin to the near face: from x 20 going left, T ends at 12.5, which
// gives 7.5. A ray that starts inside a shape hits it at distance 0 with the reversed direction as
// normal. The negative distance row starts at x 4 between A and B, so it would hit B if the sign
// flipped the ray, or A if the sign were dropped; a miss shows the ray was refused.
const RayCase kRayCases[] = {
    {"closest of several", {0, 0}, {1, 0}, 20, Physics2D::kAllLayers, "A", 2.5f, {-1, 0}},
    {"direction length does not matter", {0, 0}, {10, 0}, 20, Physics2D::kAllLayers, "A", 2.5f, {-1, 0}},
    {"from the other side", {20, 0}, {-1, 0}, 100, Physics2D::kAllLayers, "T", 7.5f, {1, 0}},
    {"too short to reach", {0, 0}, {1, 0}, 2, Physics2D::kAllLayers, nullptr, 0, {}},
    {"mask passes over the closest", {0, 0}, {1, 0}, 20, 1u << 8, "B", 5.5f, {-1, 0}},
    {"layer above 15 is hit", {0, 0}, {0, 1}, 10, 1u << 20, "High", 4.5f, {0, -1}},
    {"layer above 15 masked out", {0, 0}, {0, 1}, 10, ~(1u << 20), nullptr, 0, {}},
    {"a trigger is hit", {10.5f, 0}, {1, 0}, 5, Physics2D::kAllLayers, "T", 1.0f, {-1, 0}},
    {"start inside a box", {3, 0.2f}, {1, 0}, 20, Physics2D::kAllLayers, "A", 0, {-1, 0}},
    {"start inside a circle", {9.1f, 0.1f}, {0, 1}, 5, Physics2D::kAllLayers, "C", 0, {0, -1}},
    {"start inside, normal against a slanted ray",
     {3, 0},
     {1, 1},
     5,
     Physics2D::kAllLayers,
     "A",
     0,
     {-0.70710678f, -0.70710678f}},
    {"start inside a masked-out box", {3, 0}, {1, 0}, 20, 1u << 8, "B", 2.5f, {-1, 0}},
    {"edge from above", {0, -4}, {0, -1}, 5, Physics2D::kAllLayers, "Edge", 1.0f, {0, 1}},
    {"edge from below", {0, -6}, {0, 1}, 5, Physics2D::kAllLayers, "Edge", 1.0f, {0, -1}},
    {"zero direction", {0, 0}, {0, 0}, 20, Physics2D::kAllLayers, nullptr, 0, {}},
    {"zero distance", {0, 0}, {1, 0}, 0, Physics2D::kAllLayers, nullptr, 0, {}},
    {"negative distance", {4, 0}, {-1, 0}, -5, Physics2D::kAllLayers, nullptr, 0, {}},
    {"NaN origin", {kNaN, 0}, {1, 0}, 20, Physics2D::kAllLayers, nullptr, 0, {}},
    {"NaN direction", {0, 0}, {1, kNaN}, 20, Physics2D::kAllLayers, nullptr, 0, {}},
    {"infinite direction", {0, 0}, {kInf, 0}, 20, Physics2D::kAllLayers, nullptr, 0, {}},
    {"NaN distance", {0, 0}, {1, 0}, kNaN, Physics2D::kAllLayers, nullptr, 0, {}},
    {"infinite distance", {0, 0}, {1, 0}, kInf, Physics2D::kAllLayers, nullptr, 0, {}},
};

TEST_F(RaycastTest, ClosestHitFollowsTheRules) {
    for (const RayCase& c : kRayCases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        // Stops here on a miss, because the next line reads the name through the hit's object.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.GameObject()->Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f);
        // Fraction is the share of the ray's length used up: 2.5 of 20 gives 0.125.
        EXPECT_NEAR(hit.fraction, c.hitDistance / c.distance, 1e-5f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
        // Distance is in world units along the unit direction. With direction (10, 0) and distance
        // 2.5 the point is x 2.5, not 25.
        Vector2 d = c.direction.Normalized();
        EXPECT_NEAR(hit.point.x, c.origin.x + d.x * c.hitDistance, 1e-4f);
        EXPECT_NEAR(hit.point.y, c.origin.y + d.y * c.hitDistance, 1e-4f);
    }
}

// A batch gives each ray exactly the hit a cast of its own gives, bad rays included.
TEST_F(RaycastTest, ABatchGivesEveryRayItsOwnClosestHit) {
    std::vector<RayQuery> rays;
    for (const RayCase& c : kRayCases) rays.push_back({c.origin, c.direction, c.distance, c.mask});
    // One entry more than there are rays, to show that the batch writes no further than its input.
    std::vector<RaycastHit2D> hits(rays.size() + 1);
    Physics2D::RaycastBatch(rays, hits);
    for (size_t i = 0; i < rays.size(); ++i) {
        SCOPED_TRACE(kRayCases[i].name);
        const RaycastHit2D one = Physics2D::Raycast(rays[i].origin, rays[i].direction, rays[i].distance, rays[i].layerMask);
        // These compare exactly, without a tolerance: a batch may share work between rays but must
        // not change a result by even a rounding error. Misses are compared too, through their
        // null collider and remaining fields.
        EXPECT_EQ(hits[i].Collider(), one.Collider());
        EXPECT_EQ(hits[i].distance, one.distance);
        EXPECT_EQ(hits[i].point, one.point);
        EXPECT_EQ(hits[i].normal, one.normal);
    }
    EXPECT_FALSE(hits.back()) << "an entry past the rays stays untouched";
    Physics2D::RaycastBatch(rays, std::span<RaycastHit2D>(hits.data(), 2)); // a short buffer takes the first rays
    EXPECT_EQ(hits[0].GameObject()->Name(), "A");
}

TEST_F(RaycastTest, AllHitsComeInDistanceOrderIntoTheCallersBuffer) {
    std::array<RaycastHit2D, 8> hits;
    // The buffer comes before the distance here, unlike in Raycast. High and Edge lie five units
    // off this line and do not count.
    int n = Physics2D::RaycastAll({0, 0}, {1, 0}, hits, 20, Physics2D::kAllLayers);
    ASSERT_EQ(n, 4);
    const char* names[] = {"A", "B", "C", "T"};
    const float distances[] = {2.5f, 5.5f, 8.5f, 11.5f};
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(hits[i].GameObject()->Name(), names[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-4f);
    }

    std::array<RaycastHit2D, 2> two;
    // With room for two, the two nearest are kept and the return value is what was written, not
    // the four that the ray crosses.
    ASSERT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, two, 20, Physics2D::kAllLayers), 2);
    EXPECT_EQ(two[0].GameObject()->Name(), "A");
    EXPECT_EQ(two[1].GameObject()->Name(), "B");

    // From inside A: A first at distance 0, then the rest.
    n = Physics2D::RaycastAll({3, 0}, {1, 0}, hits, 20, Physics2D::kAllLayers);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(hits[0].GameObject()->Name(), "A");
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[1].GameObject()->Name(), "B");

    // Refused rays report zero hits, so a caller that loops up to the count never reads the old
    // entries still in the buffer.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {0, 0}, hits, 20, Physics2D::kAllLayers), 0);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, hits, kNaN, Physics2D::kAllLayers), 0);
}

TEST_F(RaycastTest, AnEdgeOfSeveralSegmentsIsHitOnce) {
    auto& zigzag = scene.Create("Zigzag");
    zigzag.Transform().Position({0, 10});
    // In world space the points are (-2, 9), (0, 11) and (2, 9), so a ray at y 10 crosses at x -1
    // and x 1. Hits are counted per collider, not per segment.
    zigzag.AddComponent<EdgeCollider2D>().Points({{-2, -1}, {0, 1}, {2, -1}});
    std::array<RaycastHit2D, 4> hits;
    // Crosses both segments; the first crossing counts.
    int n = Physics2D::RaycastAll({-3, 10}, {1, 0}, hits, 6, Physics2D::kAllLayers);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].GameObject()->Name(), "Zigzag");
    EXPECT_NEAR(hits[0].point.x, -1.0f, 1e-4f);
}

TEST_F(RaycastTest, LinecastRunsFromStartToEnd) {
    // The two points give both direction and length. Ending at (3, 0) is enough for A, whose face
    // is at 2.5, while (2, 0) stops short of it. Equal points leave no direction and miss.
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {3, 0}, Physics2D::kAllLayers).GameObject()->Name(), "A");
    EXPECT_FALSE(Physics2D::Linecast({0, 0}, {2, 0}, Physics2D::kAllLayers));
    EXPECT_FALSE(Physics2D::Linecast({1, 1}, {1, 1}, Physics2D::kAllLayers));
    // Runs leftwards from x 7 to B's right face at 6.5, so the distance counts from the first
    // point.
    EXPECT_NEAR(Physics2D::Linecast({7, 0}, {4, 0}, Physics2D::kAllLayers).distance, 0.5f, 1e-4f);
}

TEST_F(RaycastTest, TiesGoToTheEarlierCollider) {
    Box(scene, "First", {0, -20});
    Box(scene, "Second", {0, -20});
    // Both boxes have their top at y -19.5, so both lie 4.5 away. They were added after the
    // fixture's step, so a cast must also find colliders that have not been through a step yet.
    EXPECT_EQ(Physics2D::Raycast({0, -15}, {0, -1}, 10).GameObject()->Name(), "First");
    EXPECT_EQ(Physics2D::Raycast({0, -20}, {0, -1}, 10).GameObject()->Name(), "First"); // inside both
}

TEST_F(RaycastTest, DefaultMaskLeavesOutIgnoreRaycast) {
    Box(scene, "Hidden", {0, 30}, {1, 1}, Layers::NameToLayer("Ignore Raycast"));
    // The box starts at y 29.5, well within reach, so the layer alone explains the miss. Leaving
    // out the mask argument is not the same as passing kAllLayers.
    EXPECT_FALSE(Physics2D::Raycast({0, 25}, {0, 1}, 10));
    EXPECT_TRUE(Physics2D::Raycast({0, 25}, {0, 1}, 10, Physics2D::kAllLayers));
}

// Anything that moves an object by code this frame is seen by the next cast, before any step.
// Each move takes the target from (0, 10) to (3, 20).
TEST(RaycastSync, ACastSeesObjectsMovedInThisFrame) {
    // Setup runs before the step and apply after it, so only apply's change is unknown to the last
    // step. Cases that need no preparation use the empty lambda.
    struct Move {
        const char* name;
        std::function<void(GameObject&target, GameObject&holder)> setup, apply;
    };
    auto none = [](GameObject&, GameObject&) {};
    const Move moves[] = {
        {"set position", none,
         [](GameObject& t, GameObject&) {
             t.Transform().Position({3, 20});
         }},
        {"translate", none,
         [](GameObject& t, GameObject&) {
             t.Transform().Translate({3, 10}, Space::World);
         }},
        {"parent moved", [](GameObject& t, GameObject& h) { t.Transform().SetParent(&h.Transform()); },
         [](GameObject&, GameObject& h) {
             // The target itself is not touched. Its local position stays (0, 10), and the parent
             // at (3, 10) brings it to (3, 20).
             h.Transform().Position({3, 10});
         }},
        {"grandparent moved",
         [](GameObject& t, GameObject& h) {
             // The object in between has no collider, so the change must travel down through two
             // levels of the hierarchy.
             auto& middle = h.GetEngine().CreateObject("Middle");
             middle.Transform().SetParent(&h.Transform());
             t.Transform().SetParent(&middle.Transform());
         },
         [](GameObject&, GameObject& h) { h.Transform().Position({3, 10}); }},
        {"parent changed",
         [](GameObject&, GameObject& h) {
             // The holder is already in place before the step. The later SetParent with false
             // keeps the local (0, 10) instead of the world position, so the change of parent is
             // itself the move.
             h.Transform().Position({3, 10});
         },
         [](GameObject& t, GameObject& h) { t.Transform().SetParent(&h.Transform(), false); }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        TestScene scene;
        auto& holder = scene.Create("Holder");
        auto& target = Box(scene, "Target", {0, 10});
        m.setup(target, holder);
        scene.Step();
        // Confirms that the old place was known to the queries; without this the final miss at
        // that place would prove nothing.
        ASSERT_TRUE(Physics2D::Raycast({-5, 10}, {1, 0}, 10));
        m.apply(target, holder);
        RaycastHit2D hit = Physics2D::Raycast({0, 20}, {1, 0}, 10);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.GameObject(), &target);
        // The target now spans x 2.5..3.5. The first cast after the move runs along the new row,
        // the second along the old one.
        EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
        EXPECT_FALSE(Physics2D::Raycast({-5, 10}, {1, 0}, 10)) << "still seen where it was";
    }
}

// A collider that moved and then went before the next cast leaves nothing behind; one that
// comes back is seen where it is now.
TEST(RaycastSync, AColliderThatMovedAndWentIsNotHit) {
    TestScene scene;
    auto& gone = Box(scene, "Gone", {0, 10});
    auto& off = Box(scene, "Off", {0, 20});
    scene.Step();
    // Both are moved first, so each has a position change waiting when it drops out: one by
    // deactivation and destruction, the other by its collider being switched off.
    gone.Transform().Position({3, 10});
    off.Transform().Position({3, 20});
    gone.SetActive(false);
    scene.GetEngine().Destroy(gone);
    off.GetComponent<BoxCollider2D>()->Enabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {1, 0}, 10));
    EXPECT_FALSE(Physics2D::Raycast({0, 20}, {1, 0}, 10));
    // Asked again after a step, in case the waiting move or the destruction is dealt with there
    // and brings the shape back.
    scene.Step();
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {1, 0}, 10));
    // Moved while switched off. Its left face is now at 4.5; a distance of 2.5 would mean that the
    // place from before it was disabled had been kept.
    off.Transform().Position({5, 20});
    off.GetComponent<BoxCollider2D>()->Enabled(true);
    EXPECT_NEAR(Physics2D::Raycast({0, 20}, {1, 0}, 10).distance, 4.5f, 1e-4f);
}

// An object with a body and three colliders, at x = 0, 4 and 8 of it: every collider still on
// follows each move, whichever were switched off and on before.
TEST(RaycastSync, EveryColliderOfAnObjectFollowsItsMoves) {
    TestScene scene;
    auto& o = scene.Create("Many");
    auto& body = o.AddComponent<Rigidbody2D>();
    // Kinematic, so gravity does not shift the object during the step and the rows stay at exact
    // heights.
    body.BodyType(RigidbodyType2D::Kinematic);
    BoxCollider2D* boxes[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = &o.AddComponent<BoxCollider2D>();
        boxes[i]->Offset({4.0f * static_cast<float>(i), 0});
    }
    scene.Step();
    // The ray covers y - 5 to y + 5. Rows are 10 apart, so a box left behind in another row cannot
    // answer for this one.
    auto seenAt = [](float x, float y) { return static_cast<bool>(Physics2D::Raycast({x, y + 5}, {0, -1}, 10)); };
    boxes[0]->Enabled(false);
    o.Transform().Position({0, 10});
    EXPECT_FALSE(seenAt(0, 10));
    EXPECT_TRUE(seenAt(4, 10));
    EXPECT_TRUE(seenAt(8, 10));
    // The first box missed the move to y 10 while it was off. Back on, it must follow the next
    // move, while the second one now drops out.
    boxes[0]->Enabled(true);
    boxes[1]->Enabled(false);
    o.Transform().Position({0, 20});
    EXPECT_TRUE(seenAt(0, 20));
    EXPECT_FALSE(seenAt(4, 20));
    EXPECT_TRUE(seenAt(8, 20));
    EXPECT_FALSE(seenAt(8, 10)) << "still seen where it was";
}

TEST(RaycastSync, RotationAndScaleOfTheObjectShapeTheCollider) {
    TestScene scene;
    auto& bar = Box(scene, "Bar", {0, 0}, {4, 0.5f});
    // The top is half the height above the origin: 0.25 at first, 2 once the long side stands
    // upright, then 4 after doubling the scale. From y 5 this leaves 4.75, 3 and 1.
    EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 10).distance, 4.75f, 1e-4f);
    bar.Transform().Rotation(90);
    EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 10).distance, 3.0f, 1e-4f);
    bar.Transform().LocalScale({2, 2, 1});
    EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 10).distance, 1.0f, 1e-4f);
}

TEST(RaycastSync, ADisabledColliderOrInactiveObjectIsNotHit) {
    TestScene scene;
    auto& a = Box(scene, "A", {3, 0});
    auto* box = a.GetComponent<BoxCollider2D>();
    box->Enabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
    box->Enabled(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
    // The collider is enabled again by now, so the inactive object alone has to hide it.
    a.SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
}

// A floor of unit tiles, as levels are built: the rays of a body share the tiles under it, ties
// at the seams go to the older tile, and rays far apart still each get their own hit.
struct TileBatch {
    const char* name;
    // At most three rays each, since the test's result buffer has three entries and a shorter
    // buffer would leave rays without a result.
    std::vector<RayQuery> rays;
};

TEST(RaycastBatchOnTiles, EachRayGetsTheHitOfItsOwnCast) {
    TestScene scene;
    // The tiles touch, so each whole x from 1 to 39 is a seam belonging to two of them. Tiles 4,
    // 9, 14 and so on are on layer 8.
    for (int i = 0; i < 40; ++i) // tile i spans x i..i+1, y 0..1; every fifth on layer 8
        Box(scene, "Tile" + std::to_string(i), {static_cast<float>(i) + 0.5f, 0.5f}, {1, 1}, i % 5 == 4 ? 8 : 0);
    Circle(scene, "Ball", {6, 1.5f}, 0.25f);
    scene.Step();
    const uint32_t all = Physics2D::kAllLayers;
    // In the mask batch, x 4.5 is over Tile4 on layer 8 and x 5.5 over Tile5 on layer 0, so only
    // the first of the three rays finds a tile. The grazing ray runs at y 1, exactly along the
    // tile tops, where a small difference in calculation would show. The last batch has a zero
    // direction, an upward ray and a zero length.
    const std::vector<TileBatch> batches = {
        {"feet over a seam", {{{3, 1.5f}, {0, -1}, 1, all}, {{3.5f, 1.5f}, {0, -1}, 1, all}, {{4, 1.5f}, {0, -1}, 1, all}}},
        {"sides grazing the tops and reaching the ball",
         {{{5, 1.5f}, {1, 0}, 2, all}, {{5, 1}, {1, 0}, 2, all}, {{7, 1.5f}, {-1, 0}, 2, all}}},
        {"starting inside a tile, and a slanted ray", {{{2.5f, 0.5f}, {0, -1}, 1, all}, {{1, 2}, {1, -1}, 3, all}}},
        {"layer masks", {{{4.5f, 1.5f}, {0, -1}, 1, 1u << 8}, {{5.5f, 1.5f}, {0, -1}, 1, 1u << 8}, {{4.5f, 1.5f}, {0, -1}, 1, 1u}}},
        {"far apart", {{{0.5f, 2}, {0, -1}, 3, all}, {{39.5f, 2}, {0, -1}, 3, all}, {{20, 2}, {0, -1}, 3, all}}},
        {"with rays that hit nothing", {{{3, 1.5f}, {0, 0}, 1, all}, {{3, 1.5f}, {0, 1}, 1, all}, {{3, 1.5f}, {0, -1}, 0, all}}},
    };
    std::vector<RaycastHit2D> hits(3);
    for (const TileBatch& b : batches) {
        SCOPED_TRACE(b.name);
        // The buffer is reused, so after a batch of two its third entry is left from an earlier
        // one; the loop therefore stops at the batch's own ray count.
        Physics2D::RaycastBatch(b.rays, hits);
        for (size_t i = 0; i < b.rays.size(); ++i) {
            SCOPED_TRACE(i);
            const RayQuery& q = b.rays[i];
            const RaycastHit2D one = Physics2D::Raycast(q.origin, q.direction, q.distance, q.layerMask);
            EXPECT_EQ(hits[i].Collider(), one.Collider());
            EXPECT_EQ(hits[i].distance, one.distance);
            EXPECT_EQ(hits[i].fraction, one.fraction);
            EXPECT_EQ(hits[i].point, one.point);
            EXPECT_EQ(hits[i].normal, one.normal);
        }
    }
    // What the cases are about, spelled out for the first batch: the seam goes to the older tile.
    Physics2D::RaycastBatch(batches[0].rays, hits);
    ASSERT_TRUE(hits[0] && hits[2]);
    // x 3 is shared by Tile2 and Tile3, and x 4 by Tile3 and Tile4; the lower number was created
    // first.
    EXPECT_EQ(hits[0].GameObject()->Name(), "Tile2");
    EXPECT_EQ(hits[2].GameObject()->Name(), "Tile3");
    EXPECT_NEAR(hits[0].distance, 0.5f, 1e-6f);
}

} // namespace
