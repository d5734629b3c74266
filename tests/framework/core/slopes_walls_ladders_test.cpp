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

// A box of `size` turned by `degrees` whose top face passes through `point` at its middle.
Host::GameObject& BoxWithTopAt(Host::Engine& e, Host::Vector2 point, Host::Vector2 size, float degrees) {
    const Host::Vector2 toTop = Host::Rotate({0, size.y / 2}, degrees);
    return Box(e, {point.x - toTop.x, point.y - toTop.y}, size, degrees);
}

// The same with its bottom face through `point`.
Host::GameObject& BoxWithBottomAt(Host::Engine& e, Host::Vector2 point, Host::Vector2 size, float degrees) {
    const Host::Vector2 toBottom = Host::Rotate({0, -size.y / 2}, degrees);
    return Box(e, {point.x - toBottom.x, point.y - toBottom.y}, size, degrees);
}

// A character that hovers where it is placed (see Hover), with its feet at `feet`.
TestCharacter MakeHovering(Host::Engine& e, Host::Vector2 feet) {
    auto hero = MakeCharacter(e, feet);
    hero.object->AddComponent<Hover>(); // the last ground movement: the default one
    return hero;
}

// The world x of the three feet: x - 0.3, x and x + 0.3 of an upright body.
constexpr float kFootOffsets[] = {-0.3f, 0, 0.3f};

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

TEST(Slopes, UnequalEndsAreAveragedWithTheMiddleFeetWithinTheLimit) {
    // Each foot hovers 0.1 above a small surface of its own; a surface turned by t has the angle -t.
    struct Case {
        const char* name;
        float turns[3]; // of the surfaces under the first, middle and last foot
        float slope;
    } cases[] = {
        {"flat, 20 and 30 degrees", {0, 20, 30}, -50.0f / 3},
        {"a middle foot on 60 degrees is left out", {0, 60, 30}, -15},
        {"equal ends: the first foot's angle, whatever the middle", {10, 40, 10}, -10},
    };
    for (const Case& c : cases) {
        Host::TestScene scene;
        auto& e = scene.GetEngine();
        const Host::Vector2 feet{5, 3};
        for (int i = 0; i < 3; ++i) BoxWithTopAt(e, {feet.x + kFootOffsets[i], feet.y - 0.1f}, {0.2f, 0.2f}, c.turns[i]);
        auto hero = MakeHovering(e, feet);
        scene.Step(3);
        EXPECT_NEAR(hero.character->SlopeTargetRotation(), c.slope, 0.1f) << c.name;
    }
}

TEST(Slopes, AnglesOfHalfATurnAreMadeConsistentBeforeAveraging) {
    // Upside down, with maxSlopeRotation 180 and no turning, the feet rays point up at
    // ceilings: a flat ceiling has the angle 180, one turned by -10 degrees -170. The first
    // foot (local left) is the world's rightmost.
    struct Case {
        const char* name;
        bool firstOnTurnedCeiling; // else flat
        bool lastUnderCeiling;
        float slope;
    } cases[] = {
        {"flat over both ends", false, true, 180},
        {"-170 at the first foot: the last foot's 180 counts as -180", true, true, -175},
        {"only the first foot under a ceiling", true, false, -170},
    };
    for (const Case& c : cases) {
        Host::TestScene scene;
        auto& e = scene.GetEngine();
        const Host::Vector2 position{5, 5};
        const float feetY = position.y + 0.8f; // the feet are on top now
        const float firstX = position.x + 0.3f, lastX = position.x - 0.3f;
        BoxWithBottomAt(e, {firstX + 0.05f, feetY + 0.1f}, {0.2f, 0.5f}, c.firstOnTurnedCeiling ? -10.0f : 0.0f);
        if (c.lastUnderCeiling) BoxWithBottomAt(e, {lastX - 0.05f, feetY + 0.1f}, {0.2f, 0.5f}, 0);
        auto hero = MakeHovering(e, {position.x, position.y - 0.8f});
        hero.object->Transform().Rotation(180);
        hero.character->maxSlopeRotation = 180;
        hero.character->rotationSpeed = 0;
        scene.Step(3);
        EXPECT_NEAR(std::fabs(hero.character->SlopeTargetRotation()), std::fabs(c.slope), 0.1f) << c.name;
        if (c.slope != 180) {
            EXPECT_NEAR(hero.character->SlopeTargetRotation(), c.slope, 0.1f) << c.name;
        }
    }
}

TEST(Slopes, TheBodyTurnsAboutThePivotOfItsRotationType) {
    // The ground turned by 30 degrees under the feet named, or flat ground under a body tilted
    // by 12 degrees; the pivot stays where it was while the body turns 3 degrees a frame about it.
    using T = Kinetra::CharacterRotationType;
    enum class Pivot { Position, FirstFoot, LastFoot, MiddleOfTheEnds };
    struct Case {
        const char* name;
        T type;
        bool rampUnder[3];
        Pivot pivot;
        float rotation; // after the second frame
    } cases[] = {
        {"transform", T::TRANSFORM_TO_AVERAGE, {false, false, true}, Pivot::Position, 3},
        {"colliding, only the last foot on the slope", T::COLLIDING_TO_AVERAGE, {false, false, true}, Pivot::LastFoot, 3},
        {"colliding, only the first foot on the slope", T::COLLIDING_TO_AVERAGE, {true, false, false}, Pivot::FirstFoot, 3},
        {"colliding, both ends on the slope", T::COLLIDING_TO_AVERAGE, {true, true, true}, Pivot::MiddleOfTheEnds, 3},
        {"colliding, flat ground: upright again about the middle", T::COLLIDING_TO_AVERAGE, {}, Pivot::MiddleOfTheEnds, 6},
        {"middle, only the last foot on the slope", T::MIDDLE_TO_AVERAGE, {false, false, true}, Pivot::MiddleOfTheEnds, 3},
    };
    for (const Case& c : cases) {
        Host::TestScene scene;
        auto& e = scene.GetEngine();
        const Host::Vector2 feet{5, 3};
        const bool flat = !c.rampUnder[0] && !c.rampUnder[1] && !c.rampUnder[2];
        if (flat) BoxWithTopAt(e, {feet.x, feet.y - 0.1f}, {4, 1}, 0);
        for (int i = 0; i < 3; ++i)
            if (c.rampUnder[i]) BoxWithTopAt(e, {feet.x + kFootOffsets[i], feet.y - 0.1f}, {0.2f, 0.2f}, 30);
        auto hero = MakeHovering(e, feet);
        hero.character->rotateToSlopes = !flat;
        hero.character->characterRotationType = c.type;
        if (flat) hero.object->Transform().Rotation(12);
        scene.Step(); // finds the slope; the body turns from the next frame on
        const auto& rays = hero.character->Colliders();
        auto pivot = [&] {
            switch (c.pivot) {
            case Pivot::Position: return hero.object->Transform().Position().XY();
            case Pivot::FirstFoot: return rays[0]->WorldExtent();
            case Pivot::LastFoot: return rays[2]->WorldExtent();
            case Pivot::MiddleOfTheEnds: break;
            }
            return (rays[0]->WorldExtent() + rays[2]->WorldExtent()) * 0.5f;
        };
        const Host::Vector2 before = pivot();
        scene.Step();
        const Host::Vector2 after = pivot();
        EXPECT_NEAR(hero.character->SlopeActualRotation(), c.rotation, 1e-3f) << c.name;
        if (flat) {
            EXPECT_EQ(hero.character->SlopeTargetRotation(), 0) << c.name;
        }
        EXPECT_NEAR(after.x, before.x, 1e-4f) << c.name;
        EXPECT_NEAR(after.y, before.y, 1e-4f) << c.name;
    }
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

TEST(Walls, AWallMetByOneRayIsNoWallWhenTwoAreRequired) {
    // A wall 0.5 high meets only the lowest right ray, 0.3 above the feet.
    for (int required : {2, 1}) {
        Host::TestScene scene;
        auto& e = scene.GetEngine();
        BuildRows(e, {"##########"});
        Box(e, {7.5f, 1.25f}, {1, 0.5f});
        auto hero = MakeCharacter(e, {5, 1});
        hero.character->detectAllWalls = true;
        hero.object->AddComponent<WallProbe>().RequiredColliders(required);
        hero.input->horizontal = 1;
        scene.RunFor(1);
        EXPECT_NEAR(hero.object->Transform().Position().x, 6.6f, 0.05f) << "stopped by the low wall";
        EXPECT_EQ(hero.character->CurrentWall() != nullptr, required == 1) << required;
        EXPECT_EQ(hero.character->CurrentWallColliderCount(), required == 1 ? 1 : 0) << required;
        EXPECT_EQ(hero.character->CurrentWallCollider(), required == 1 ? 6 : -1) << required;
    }
}

TEST(Walls, TheSideLastFacedIsSearchedFirst) {
    // Walls close on both sides; the left one is two cells high, the right one `rightCells`.
    struct FacingHover : Hover {
        int facing = 1;
        int FacingDirection() const override { return facing; }
    };
    struct Case {
        const char* name;
        int facing;
        float leftHeight;
        bool wallOnTheLeft;
        int ray;
    } cases[] = {
        {"facing left", -1, 2, true, 5},
        {"facing right", 1, 2, false, 8},
        {"facing left at a low wall: the other side, afresh", -1, 0.5f, false, 8},
    };
    for (const Case& c : cases) {
        Host::TestScene scene;
        auto& e = scene.GetEngine();
        BuildRows(e, {"##########"});
        const Host::Vector2 feet{5, 1};
        auto& left = Box(e, {feet.x - 0.45f - 0.5f, feet.y + c.leftHeight / 2}, {1, c.leftHeight});
        auto& right = Box(e, {feet.x + 0.45f + 0.5f, feet.y + 1}, {1, 2});
        auto hero = MakeCharacter(e, feet);
        hero.character->detectAllWalls = true;
        hero.object->AddComponent<WallProbe>().RequiredColliders(2);
        hero.object->AddComponent<FacingHover>().facing = c.facing;
        scene.Step(3);
        ASSERT_NE(hero.character->CurrentWall(), nullptr) << c.name;
        EXPECT_EQ(&hero.character->CurrentWall()->GameObject(), c.wallOnTheLeft ? &left : &right) << c.name;
        EXPECT_EQ(hero.character->CurrentWallColliderCount(), 3) << c.name;
        EXPECT_EQ(hero.character->CurrentWallCollider(), c.ray) << c.name << ": the highest ray of that side";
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

// A box on `layer` that the character's rays see but that is not solid.
Host::GameObject& LadderBox(Host::Engine& e, const char* name, Host::Vector2 centre, int layer, const char* tag = "Untagged") {
    auto& o = e.CreateObject(name);
    o.Tag(tag);
    o.Layer(layer);
    o.Transform().Position({centre.x, centre.y, 0});
    o.AddComponent<Host::BoxCollider2D>().Size({1, 4});
    return o;
}

void SeeLayer(TestCharacter& hero, int layer) {
    hero.character->layerMask |= 1 << layer;
    for (Kinetra::BasicRaycast* ray : hero.character->Colliders()) ray->LayerMask(ray->LayerMask() | 1 << layer);
}

TEST(Ladders, ALadderIsFoundByItsLayerWhenNotByTag) {
    constexpr int kLadderLayer = 9, kOtherLayer = 10;
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    Host::Layers::SetName(kLadderLayer, "Ladders");
    BuildRows(e, {"##########"});
    auto& tagged = LadderBox(e, "TaggedOnly", {2, 3}, kOtherLayer, "Ladders");
    auto& ladder = LadderBox(e, "OnTheLayer", {6, 3}, kLadderLayer);
    auto hero = MakeCharacter(e, {2, 1});
    SeeLayer(hero, kLadderLayer);
    SeeLayer(hero, kOtherLayer);
    hero.character->ladderLayerOrTagName = "Ladders";
    hero.object->AddComponent<LadderProbe>();
    scene.Step(3);
    EXPECT_EQ(hero.character->CurrentLadder(), nullptr) << "its tag is no ladder when ladders go by layer";
    (void)tagged;

    hero.input->horizontal = 1;
    scene.RunFor(0.8f);
    ASSERT_NE(hero.character->CurrentLadder(), nullptr);
    EXPECT_EQ(&hero.character->CurrentLadder()->GameObject(), &ladder);
}

TEST(Ladders, OnALadderTheWallStateKeepsItsLastValue) {
    constexpr int kLadderLayer = 9;
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    BuildRows(e, {"##########"});
    Box(e, {7.5f, 2}, {1, 2}); // a wall two cells high
    auto hero = MakeCharacter(e, {5, 1});
    SeeLayer(hero, kLadderLayer);
    hero.character->detectAllWalls = true;
    hero.character->detectLaddersByTag = true;
    hero.character->ladderLayerOrTagName = "Ladder";
    hero.object->AddComponent<WallProbe>();
    hero.object->AddComponent<LadderProbe>();
    hero.input->horizontal = 1;
    scene.RunFor(1);
    Host::Collider2D* wall = hero.character->CurrentWall();
    ASSERT_NE(wall, nullptr);
    const int ray = hero.character->CurrentWallCollider();
    hero.input->horizontal = 0;

    auto& ladder = LadderBox(e, "Ladder", {hero.object->Transform().Position().x, 3}, kLadderLayer, "Ladder");
    scene.Step(2);
    ASSERT_NE(hero.character->CurrentLadder(), nullptr);
    wall->Transform().Position(wall->Transform().Position() + Host::Vector3{20, 0, 0}); // the wall goes away
    scene.Step(3);
    EXPECT_EQ(hero.character->CurrentWall(), wall) << "kept while the ladder is current";
    EXPECT_EQ(hero.character->CurrentWallCollider(), ray);

    ladder.Transform().Position({-20, 3, 0});
    scene.Step(3);
    EXPECT_EQ(hero.character->CurrentLadder(), nullptr);
    EXPECT_EQ(hero.character->CurrentWall(), nullptr) << "looked for again once off the ladder";
    EXPECT_EQ(hero.character->CurrentWallCollider(), -1);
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
