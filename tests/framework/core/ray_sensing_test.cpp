// The allocation-free rays: layer-by-layer buffers, ignored colliders, side-hit angles.
#include <gtest/gtest.h>

#include "host/core/log.hpp"
#include "support/character_fixture.hpp"

namespace {

using namespace TestSupport;

// Each test gets its own engine scene and one character that does not run, so a ray sees just the
// boxes the test adds and the hits change only when the test casts again.
struct RayScene : ::testing::Test {
    Host::TestScene scene;
    TestCharacter hero;
    // The position is the box's centre and the rotation is in degrees: a box at y -0.3 with height
    // 0.2 has its top at -0.2. The tests cast right after adding a box, with no step between.
    Host::BoxCollider2D* AddBox(Host::Vector2 at, Host::Vector2 size, int layer, float rotation = 0) {
        auto& o = scene.Create("Box");
        o.Layer(layer);
        o.Transform().Position({at.x, at.y, 0});
        o.Transform().Rotation(rotation);
        auto& b = o.AddComponent<Host::BoxCollider2D>();
        b.Size(size);
        return &b;
    }
    void SetUp() override {
        hero = MakeCharacter(scene.GetEngine(), {0, 0});
        hero.character->Enabled(false); // the rays are driven by hand here
        scene.Step();
    }
};

TEST_F(RayScene, FeetBuffersHoldOneHitPerProbedLayerInLayerOrder) {
    Kinetra::NoAllocationSmartFeetcast ray;
    ray.Mob(hero.character);
    ray.Extent({0, 0});
    ray.LookAhead(0.5f);
    ray.LayerMask((1 << 0) | (1 << 8));
    // The mask sizes the buffer before the first cast: two bits, two entries.
    EXPECT_EQ(ray.hits.size(), 2u);

    AddBox({0, -0.3f}, {1, 0.2f}, 8);
    auto hits = ray.GetRaycastHits();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_TRUE(hits[0].collider); // layer 0 missed, so the layer-8 hit takes the first entry
    EXPECT_EQ(hits[0].collider->GameObject().Layer(), 8);
    EXPECT_FALSE(hits[1].collider);

    // Its top is at -0.5, below the other box's top at -0.2, so sorting by distance would put it
    // second.
    auto* floor = AddBox({0, -0.6f}, {1, 0.2f}, 0);
    hits = ray.GetRaycastHits();
    EXPECT_EQ(hits[0].collider.Get(), floor); // layer order, not distance order
    EXPECT_EQ(hits[1].collider->GameObject().Layer(), 8);

    // Ignoring the floor frees its entry: the layer-8 hit moves up, and the second entry must be
    // cleared, not keep that hit from the cast before.
    hero.character->AddIgnoredCollider(floor);
    hits = ray.GetRaycastHits();
    EXPECT_EQ(hits[0].collider->GameObject().Layer(), 8);
    EXPECT_FALSE(hits[1].collider);
}

// The mask names layer 3 and a box lies on it, yet the feet report nothing: a bit in the mask is
// not enough for a layer to be probed.
TEST_F(RayScene, UnprobedLayersNeverReportAHit) {
    Kinetra::NoAllocationSmartFeetcast ray;
    ray.Mob(hero.character);
    ray.LookAhead(0.5f);
    ray.LayerMask(1 << 3);
    AddBox({0, -0.3f}, {1, 0.2f}, 3);
    for (const auto& h : ray.GetRaycastHits()) EXPECT_FALSE(h.collider);
}

TEST_F(RayScene, SideRaysTellWallsFromGentleSlopes) {
    struct Case {
        // The left face's angle is 90 plus this turn: -60 gives 30, 30 gives 120.
        float rotation;
        bool sideHit;
        // Compared only where sideHit is false; -1 fills the other rows.
        float ignoredSlope;
    } cases[] = {
        {0, true, -1},    // a vertical wall: 90 degrees
        {-60, false, 30}, // a face turned back 60 degrees: a 30-degree slope, left to the feet
        {30, true, -1},   // an overhang: 120 degrees
    };
    for (const auto& c : cases) {
        // A fresh scene for each case, so the surface of the one before cannot be hit.
        Host::TestScene s;
        auto mob = MakeCharacter(s.GetEngine(), {0, 0});
        mob.character->Enabled(false);
        s.Step();
        // a tall box whose left face is 0.2 to the right of the ray's end, turned about its centre
        auto& o = s.Create("Surface");
        o.Transform().Position({0.7f, 0, 0});
        o.Transform().Rotation(c.rotation);
        o.AddComponent<Host::BoxCollider2D>().Size({1, 4});
        Kinetra::NoAllocationSmartSidecast ray;
        ray.Mob(mob.character);
        ray.RaycastType(Kinetra::RaycastType::SIDE_RIGHT);
        ray.LookAhead(0.5f);
        ray.LayerMask(1);
        ray.Extent({0, 0});
        auto hits = ray.GetRaycastHits();
        EXPECT_EQ(static_cast<bool>(hits[0].collider), c.sideHit) << "rotation " << c.rotation;
        if (!c.sideHit) {
            // The dropped hit still leaves its angle on the character.
            EXPECT_NEAR(mob.character->IgnoredSlope(), c.ignoredSlope, 0.5f) << "rotation " << c.rotation;
        }
    }
}

// SIDES names both sides and so has no single direction: the result is the zero vector, and the
// error carries the type's number.
TEST_F(RayScene, AnInvalidDirectionIsReported) {
    Kinetra::BasicRaycast ray;
    ray.RaycastType(Kinetra::RaycastType::SIDES);
    Host::LogCapture log;
    EXPECT_EQ(ray.GetDirection(), Host::Vector2(0, 0));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Trying to get a raycast direction for an invalid raycast type: 3"));
}

TEST_F(RayScene, MirroringTwiceRestoresTheLayout) {
    std::vector<std::pair<Host::Vector2, Kinetra::RaycastType>> before;
    // Copies the values, because switching changes what the rays themselves report.
    for (auto* r : hero.character->Colliders()) before.emplace_back(r->Extent(), r->RaycastType());
    hero.character->SwitchColliders();
    // Index 3 is the first left ray, after the three feet. Checking it between the switches keeps
    // a switch that does nothing from passing.
    EXPECT_EQ(hero.character->Colliders()[3]->RaycastType(), Kinetra::RaycastType::SIDE_RIGHT);
    hero.character->SwitchColliders();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(hero.character->Colliders()[i]->Extent(), before[i].first);
        EXPECT_EQ(hero.character->Colliders()[i]->RaycastType(), before[i].second);
    }
}

} // namespace
