// What the character works out after its collisions: the slope under its feet and the turn of
// its body toward it, the wall beside it, the ladder it touches.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/movement/climb_movement.hpp"
#include "framework/core/movement/wall_movement.hpp"
#include "support/character_fixture.hpp"

namespace {

using namespace TestSupport;

struct WallProbe : Direct<Kinetra::WallMovement> {};
struct LadderProbe : Direct<Kinetra::ClimbMovement> {};

// Stands where it is without touching its feet rays: no gravity, no feet in the collisions.
struct Hover : WalkMovement {
    Kinetra::RaycastType ShouldDoBaseCollisions() const override { return Kinetra::RaycastType::SIDES; }
    bool ShouldApplyGravity() const override { return false; }
    bool ForceMaintainControl() override { return true; }
    bool IsGrounded() override { return true; }
    void DoMove() override { character->SetVelocityY(0); }
    void PostCollisionDoMove() override {}
};

// A solid box turned by `degrees` about its centre.
Host::GameObject& Box(Host::Engine& e, Host::Vector2 centre, Host::Vector2 size, float degrees = 0) {
    auto& o = e.CreateObject("Box");
    o.Transform().Position({centre.x, centre.y, 0});
    o.Transform().Rotation(degrees);
    o.AddComponent<Host::BoxCollider2D>().Size(size);
    return o;
}

// Centre of a box of `size` turned by `degrees` whose top-left corner is at `corner`.
Host::Vector2 CentreForTopLeft(Host::Vector2 corner, Host::Vector2 size, float degrees) {
    const Host::Vector2 toCorner = Host::Rotate({-size.x / 2, size.y / 2}, degrees);
    return {corner.x - toCorner.x, corner.y - toCorner.y};
}

float Fold(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

TEST(Slopes, TheTargetRotationFollowsTheGroundUnderTheEndFeet) {
    // The feet sit at x - 0.3, x and x + 0.3; a ramp rising to the right has the angle -its turn.
    enum class Ground { Flat, RampUnderAllFeet, RampUnderTheRightFootOnly, SteepSurface };
    struct Case {
        const char* name;
        Ground ground;
        float slope;
    } cases[] = {
        {"flat ground", Ground::Flat, 0},
        {"a 30-degree ramp under every foot", Ground::RampUnderAllFeet, -30},
        {"a 30-degree ramp under the right foot only", Ground::RampUnderTheRightFootOnly, -30},
        {"a 60-degree surface is no slope", Ground::SteepSurface, 0},
    };
    for (const Case& c : cases) {
        Host::TestScene scene;
        auto& e = scene.GetEngine();
        Host::Vector2 feet{2, 1};
        switch (c.ground) {
        case Ground::Flat: BuildRows(e, {"##########"}); break;
        case Ground::RampUnderAllFeet: Box(e, {2, 0}, {8, 1}, 30); feet = {2, 1.2f}; break;
        case Ground::RampUnderTheRightFootOnly:
            // its top-left corner just left of the right foot: the other feet hang over nothing
            Box(e, CentreForTopLeft({2.2f, 1}, {4, 1}, 30), {4, 1}, 30);
            break;
        case Ground::SteepSurface: Box(e, {2, 0}, {8, 1}, 60); feet = {2, 1.2f}; break;
        }
        auto hero = MakeCharacter(e, feet);
        scene.Step(30);
        EXPECT_NEAR(hero.character->SlopeTargetRotation(), c.slope, 0.5f) << c.name;
        EXPECT_NEAR(hero.character->SlopeActualRotation(), 0, 1e-3f) << c.name << ": rotateToSlopes is off";
    }
}

TEST(Slopes, AMovementThatLeavesItsFeetAloneStillGetsTheSlopeFromFreshFeetRays) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    Box(e, {2, 0}, {8, 1}, 20); // its top lies 0.53 high under the middle foot
    auto hero = MakeCharacter(e, {2, 0.6f});
    hero.object->AddComponent<Hover>(); // the last ground movement: the default one
    scene.Step(5);
    EXPECT_NEAR(hero.character->SlopeTargetRotation(), -20, 0.5f);
}

TEST(Slopes, EachFootKeepsTheHitTheCollisionsChoseForIt) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& left = Box(e, {1, 0.5f}, {2, 1});
    auto& right = Box(e, {3, 0.5f}, {2, 1});
    auto hero = MakeCharacter(e, {1.95f, 1}); // the middle foot at x 1.95 stands on the left box
    scene.Step(5);
    auto colliderUnder = [&](int foot) { return &hero.character->GetClosestCollision(foot).collider->GameObject(); };
    ASSERT_TRUE(hero.character->GetClosestCollision(0).collider);
    ASSERT_TRUE(hero.character->GetClosestCollision(1).collider);
    ASSERT_TRUE(hero.character->GetClosestCollision(2).collider);
    EXPECT_EQ(colliderUnder(0), &left);
    EXPECT_EQ(colliderUnder(1), &left);
    EXPECT_EQ(colliderUnder(2), &right);
}

TEST(Slopes, TheBodyTurnsAtMostRotationSpeedTimesTheFrameTime) {
    // 180 degrees a second at 1/60 s a frame: 3 degrees a frame, toward the ramp and back upright.
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    Box(e, {2, 0}, {10, 1}, 30);
    auto hero = MakeCharacter(e, {2, 1.2f});
    hero.character->rotateToSlopes = true;
    scene.Step(); // the first frame finds the slope; the body turns from the next one on
    float before = hero.character->SlopeActualRotation();
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        scene.Step();
        const float now = hero.character->SlopeActualRotation();
        largest = std::max(largest, std::fabs(Fold(now - before)));
        before = now;
    }
    EXPECT_LE(largest, 3.0f + 1e-3f);
    EXPECT_NEAR(largest, 3.0f, 1e-3f);
    EXPECT_NEAR(hero.character->SlopeActualRotation(), 30, 0.5f);

    Host::TestScene flat;
    BuildRows(flat.GetEngine(), {"##########"});
    auto tilted = MakeCharacter(flat.GetEngine(), {2, 1.3f});
    tilted.object->Transform().Rotation(12);
    flat.Step();
    EXPECT_NEAR(tilted.character->SlopeActualRotation(), 9, 1e-3f);
    flat.Step(3);
    EXPECT_NEAR(tilted.character->SlopeActualRotation(), 0, 1e-3f);
}

TEST(Walls, AWallCountsOnlyWhenEnoughSideRaysTouchIt) {
    // The side rays sit 0.3, 0.8 and 1.3 above the feet: a wall one cell high meets two of
    // them, two cells high all three. The smallest RequiredColliders of the wall movements holds.
    struct Case {
        const char* name;
        int wallCells;
        std::vector<int> required;
        bool wall;
        int count;
    } cases[] = {
        {"low wall, two needed", 1, {2}, true, 2},
        {"low wall, three needed", 1, {3}, false, 0},
        {"low wall, three or two needed", 1, {3, 2}, true, 2},
        {"high wall, three needed", 2, {3}, true, 3},
    };
    for (const Case& c : cases) {
        Host::TestScene scene;
        auto& e = scene.GetEngine();
        if (c.wallCells == 2) BuildRows(e, {"       #", "       #", "########"});
        else BuildRows(e, {"       #", "########"});
        auto hero = MakeCharacter(e, {5, 1});
        hero.character->detectAllWalls = true;
        for (int r : c.required) hero.object->AddComponent<WallProbe>().RequiredColliders(r);
        hero.input->horizontal = 1;
        scene.RunFor(1.5f);
        EXPECT_EQ(hero.character->CurrentWall() != nullptr, c.wall) << c.name;
        EXPECT_EQ(hero.character->CurrentWallColliderCount(), c.count) << c.name;
        if (c.wall) {
            // the highest ray that found it: the right rays follow the three feet and three left rays
            EXPECT_EQ(hero.character->CurrentWallCollider(), 6 + c.count - 1) << c.name;
        } else {
            EXPECT_EQ(hero.character->CurrentWallCollider(), -1) << c.name;
        }
    }
}

TEST(Ladders, ALadderIsFoundByItsTagAndLostWhenLeft) {
    constexpr int kLadderLayer = 9;
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    BuildRows(e, {"##########"});
    auto& ladder = e.CreateObject("Ladder");
    ladder.Tag("Ladder");
    ladder.Layer(kLadderLayer); // seen by the rays, not solid
    ladder.Transform().Position({2, 3, 0});
    ladder.AddComponent<Host::BoxCollider2D>().Size({1, 4});
    auto& decoy = e.CreateObject("NotALadder");
    decoy.Layer(kLadderLayer);
    decoy.Transform().Position({6, 3, 0});
    decoy.AddComponent<Host::BoxCollider2D>().Size({1, 4});

    auto hero = MakeCharacter(e, {2, 1});
    hero.character->layerMask |= 1 << kLadderLayer;
    for (Kinetra::BasicRaycast* ray : hero.character->Colliders()) ray->LayerMask(ray->LayerMask() | 1 << kLadderLayer);
    hero.character->detectLaddersByTag = true;
    hero.character->ladderLayerOrTagName = "Ladder";
    hero.object->AddComponent<LadderProbe>();
    scene.Step(3);
    ASSERT_NE(hero.character->CurrentLadder(), nullptr);
    EXPECT_EQ(&hero.character->CurrentLadder()->GameObject(), &ladder);

    hero.input->horizontal = 1; // walk over to the untagged box
    scene.RunFor(0.8f);
    EXPECT_NEAR(hero.object->Transform().Position().x, 6, 0.3f);
    EXPECT_EQ(hero.character->CurrentLadder(), nullptr);
}

TEST(Slopes, RotationTypesDescribeThemselves) {
    using T = Kinetra::CharacterRotationType;
    using Kinetra::CharacterRotationTypeExtensions;
    EXPECT_STREQ(CharacterRotationTypeExtensions::GetDescription(T::TRANSFORM_TO_AVERAGE),
              "Rotate about the characters transform and rotate to the average position.");
    EXPECT_STREQ(CharacterRotationTypeExtensions::GetDescription(T::COLLIDING_TO_AVERAGE),
              "Rotate around the middle of the colliding feet and rotate to the average position. Default.");
    EXPECT_STREQ(CharacterRotationTypeExtensions::GetDescription(T::MIDDLE_TO_AVERAGE),
              "Rotate about the middle of the feet and rotate to the average position.");
    EXPECT_STREQ(CharacterRotationTypeExtensions::GetDescription(static_cast<T>(7)), "No information available.");
}

} // namespace
