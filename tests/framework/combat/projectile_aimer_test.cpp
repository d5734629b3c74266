// Aimers: where a shot leaves from and which way it flies, by aim type, facing and input, for a
// character and for other shooters, with the second stick, at the loaded player and at the pointer.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "framework/combat/projectile_aimer.hpp"
#include "framework/core/character_loader.hpp"
#include "host/core/log.hpp"
#include "host/input/input.hpp"
#include "host/render/camera.hpp"
#include "support/combat_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::ProjectileAimingTypes;
using Host::Vector2;

// Directions such as 0.7071 are rounded floats, so components are compared within this margin and
// not for equality.
constexpr float kTolerance = 1e-4f;

// The scripted input with a second stick.
struct StickInput : ActionInput {
    float altHorizontal = 0, altVertical = 0;
    float AltHorizontalAxis() override { return altHorizontal; }
    // The digital reading keeps only the sign: 0.3 reads as 1 here but as 0.3 from the analogue
    // axis. The angled row with the stick at (0.3, 0.4) can tell which of the two an aimer used.
    int AltHorizontalAxisDigital() override { return altHorizontal > 0 ? 1 : (altHorizontal < 0 ? -1 : 0); }
    float AltVerticalAxis() override { return altVertical; }
    int AltVerticalAxisDigital() override { return altVertical > 0 ? 1 : (altVertical < 0 ? -1 : 0); }
};

// A shooter that is not a character (a turret): it faces right and stands still.
struct Turret : Host::Component, Kinetra::IMob {
    Kinetra::AnimationState AnimationState() const override { return Kinetra::AnimationState::IDLE; }
    int FacingDirection() const override { return 1; }
    // Agrees with FacingDirection, so an aim straight ahead is (1, 0) whichever of the two an
    // aimer reads.
    int LastFacedDirection() const override { return 1; }
    Vector2 Velocity() const override { return {}; }
    Vector2 PreviousVelocity() const override { return {}; }
    float SlopeTargetRotation() const override { return 0; }
    float SlopeActualRotation() const override { return 0; }
    float PreviousRotation() const override { return 0; }
    float IgnoredSlope() const override { return 0; }
    void IgnoredSlope(float) override {}
    float MinSideAngle() const override { return 0; }
    int ZLayer() const override { return 0; }
    void ZLayer(int) override {}
    bool Grounded() const override { return true; }
    int GroundLayer() const override { return 0; }
    float Gravity() const override { return 0; }
    float Friction() const override { return 0; }
    void Friction(float) override {}
    void SetVelocityX(float) override {}
    void SetVelocityY(float) override {}
    void Translate(float, float, bool) override {}
    bool IsColliderIgnored(const Host::Collider2D*) const override { return false; }
    Kinetra::EventHandler<Kinetra::AnimationEventArgs>& ChangeAnimationStateEvent() override { return changes; }
    // Backs the accessor above, which must return a reference and so needs an object that lives as
    // long as the turret.
    Kinetra::EventHandler<Kinetra::AnimationEventArgs> changes;
};

// Chooses which aimer component the test puts on the character; the settings after that are the
// same for each kind, apart from the grapple's extra offset.
enum class Kind { Base, SecondStick, Grapple };

struct AimCase {
    const char* name;
    Kind kind;
    ProjectileAimingTypes type;
    int facing;             // the way the character last faced
    float horizontal;       // held while asking (the character runs while it is held)
    float vertical;
    float altHorizontal;    // the second stick
    float altVertical;
    bool crouching;
    // Expected as returned, which is not always of unit length: eight-way right and up gives (1,
    // 1), while an angled aim is normalised.
    Vector2 direction;
    Vector2 offset;         // expected spawn offset
};

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

class Aim : public ::testing::TestWithParam<AimCase> {
protected:
    Host::TestScene scene;
};

// The character is first turned to the wanted side by real input, then the sticks are set as the
// row asks, and the aimer is queried once for direction and once for offset. Facing is reached
// through movement because the aimer reads it from the character, not from the row.
TEST_P(Aim, DirectionAndOffset) {
    const AimCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(40, '#')});
    engine.BeginBatch();
    TestCharacter hero = MakeCharacter(engine, {10, 1});
    auto& input = hero.object->AddComponent<StickInput>();
    // The character reads its input through this pointer, so the values set below drive its
    // movement and the aim alike.
    hero.character->input = &input;
    Kinetra::ProjectileAimer* aimer = nullptr;
    if (c.kind == Kind::Grapple) {
        auto& g = hero.object->AddComponent<Kinetra::GrappleAimer>();
        // Differs from the ordinary offset in both parts, so the running row can tell which was
        // used: (0.3, 0.6) against (0.5, 0.25).
        g.offsetFortyFive = {0.3f, 0.6f};
        aimer = &g;
    } else if (c.kind == Kind::SecondStick) {
        aimer = &hero.object->AddComponent<Kinetra::AlternateAxisAimer>();
    } else {
        aimer = &hero.object->AddComponent<Kinetra::ProjectileAimer>();
    }
    aimer->aimType = c.type;
    // Written for a character facing right. Facing left mirrors x alone, so (0.5, 0.25) becomes
    // (-0.5, 0.25).
    aimer->offset = {0.5f, 0.25f};
    // Only the sign of y differs from the standing offset, which is enough to show that the
    // crouched row picked this one.
    aimer->crouchOffset = {0.5f, -0.25f};
    // Not of unit length on purpose: (1, 1) has to come back as (0.7071, 0.7071), with x negated
    // when facing left.
    aimer->angle = {1, 1};
    engine.EndBatch();
    scene.Step(5);
    input.horizontal = static_cast<float>(c.facing); // turn, then stop
    scene.Step(2);
    // Released again so that rows with no horizontal input are asked of a character that is not
    // being driven, yet still remembers the side it last faced.
    input.horizontal = 0;
    scene.Step(2);
    // Stops the test here if the turn failed, since the mirrored x values below would then fail
    // for a misleading reason.
    ASSERT_EQ(hero.character->LastFacedDirection(), c.facing);
    input.horizontal = c.horizontal;
    input.vertical = c.vertical;
    input.altHorizontal = c.altHorizontal;
    input.altVertical = c.altVertical;
    // Only movement needs steps to take effect. With no horizontal input nothing is stepped
    // between setting the sticks and asking, so the aimer has to read vertical and second-stick
    // input at the moment of the call.
    if (c.horizontal != 0) scene.Step(3); // running
    // Forced after the last step, so no update of the character can replace the crouch before the
    // aimer looks at it.
    if (c.crouching) hero.character->AnimationState(Kinetra::AnimationState::CROUCH);
    const Vector2 d = aimer->GetAimDirection(hero.character);
    EXPECT_NEAR(d.x, c.direction.x, kTolerance);
    EXPECT_NEAR(d.y, c.direction.y, kTolerance);
    const Vector2 o = aimer->GetAimOffset(hero.character);
    EXPECT_NEAR(o.x, c.offset.x, kTolerance);
    EXPECT_NEAR(o.y, c.offset.y, kTolerance);
}

// The sine and cosine of 45 degrees, 1 / sqrt(2): either component of a unit diagonal.
constexpr float kHalf = 0.70710678f;

// Facing fills in what the input leaves open. Six-way with only up held while facing left gives
// (-1, 1), and eight-way with nothing held gives (-1, 0). Four-way with right and up held drops
// the vertical part. Crouching ignores the held up and aims level. The second stick at (0.3, 0.4)
// has length 0.5 and so gives (0.6, 0.8), but at rest it gives zero and does not fall back to
// facing.
INSTANTIATE_TEST_SUITE_P(
    Table, Aim,
    ::testing::Values(
        AimCase{"NoneAheadFacingLeft", Kind::Base, ProjectileAimingTypes::NONE, -1, 0, 0, 0, 0, false, {-1, 0},
                {-0.5f, 0.25f}},
        AimCase{"EightWayRightAndUp", Kind::Base, ProjectileAimingTypes::EIGHT_WAY, 1, 1, 1, 0, 0, false, {1, 1},
                {0.5f, 0.25f}},
        AimCase{"EightWayNothingHeldIsAhead", Kind::Base, ProjectileAimingTypes::EIGHT_WAY, -1, 0, 0, 0, 0, false,
                {-1, 0}, {-0.5f, 0.25f}},
        AimCase{"FourWayRightAndUpKeepsTheLevelAxis", Kind::Base, ProjectileAimingTypes::FOUR_WAY, 1, 1, 1, 0, 0,
                false, {1, 0}, {0.5f, 0.25f}},
        AimCase{"FourWayUp", Kind::Base, ProjectileAimingTypes::FOUR_WAY, 1, 0, 1, 0, 0, false, {0, 1},
                {0.5f, 0.25f}},
        AimCase{"SixWayUpFacingLeft", Kind::Base, ProjectileAimingTypes::SIX_WAY, -1, 0, 1, 0, 0, false, {-1, 1},
                {-0.5f, 0.25f}},
        AimCase{"SixWayDownFacingRight", Kind::Base, ProjectileAimingTypes::SIX_WAY, 1, 0, -1, 0, 0, false, {1, -1},
                {0.5f, 0.25f}},
        AimCase{"AngledFacingLeft", Kind::Base, ProjectileAimingTypes::ANGLED, -1, 0, 0, 0, 0, false,
                {-kHalf, kHalf}, {-0.5f, 0.25f}},
        AimCase{"CrouchedShootsAheadFromTheCrouchOffset", Kind::Base, ProjectileAimingTypes::EIGHT_WAY, -1, 0, 1, 0,
                0, true, {-1, 0}, {-0.5f, -0.25f}},
        AimCase{"GrappleStandingStraightUp", Kind::Grapple, ProjectileAimingTypes::NONE, 1, 0, 0, 0, 0, false,
                {0, 1}, {0.5f, 0.25f}},
        AimCase{"GrappleRunningRightOnTheGround", Kind::Grapple, ProjectileAimingTypes::NONE, 1, 1, 0, 0, 0, false,
                {kHalf, kHalf}, {0.3f, 0.6f}},
        AimCase{"SecondStickEightWayLeftAndDown", Kind::SecondStick, ProjectileAimingTypes::EIGHT_WAY, 1, 0, 0, -1,
                -1, false, {-1, -1}, {0.5f, 0.25f}},
        AimCase{"SecondStickSixWayUp", Kind::SecondStick, ProjectileAimingTypes::SIX_WAY, -1, 0, 0, 0, 1, false,
                {-1, 1}, {-0.5f, 0.25f}},
        AimCase{"SecondStickAngledIsAnalogue", Kind::SecondStick, ProjectileAimingTypes::ANGLED, 1, 0, 0, 0.3f,
                0.4f, false, {0.6f, 0.8f}, {0.5f, 0.25f}},
        AimCase{"SecondStickAngledAtRestIsZero", Kind::SecondStick, ProjectileAimingTypes::ANGLED, 1, 0, 0, 0, 0,
                false, {0, 0}, {0.5f, 0.25f}}));

// Aim types that need no input still work for any shooter: NONE uses the facing and ANGLED the
// configured angle. Types that read sticks need a character, and without one the direction must be
// zero rather than a guess from the facing.
TEST(Aimers, AShooterThatIsNoCharacterGetsNoInputAimAndAnError) {
    Host::TestScene scene;
    Host::LogCapture log;
    auto& o = scene.Create("Turret");
    auto& turret = o.AddComponent<Turret>();
    auto& aimer = o.AddComponent<Kinetra::ProjectileAimer>();
    auto& alt = o.AddComponent<Kinetra::AlternateAxisAimer>();
    auto& grapple = o.AddComponent<Kinetra::GrappleAimer>();
    // Length 2 and straight up, so the angled row expects (0, 1) after normalising.
    aimer.angle = {0, 2};
    struct Row {
        ProjectileAimingTypes type;
        Vector2 direction;
        // Null means that no message is looked for in that row, not that the log has to be empty.
        const char* error;
    };
    for (const Row& r : {Row{ProjectileAimingTypes::NONE, {1, 0}, nullptr},
                         Row{ProjectileAimingTypes::ANGLED, {0, 1}, nullptr},
                         Row{ProjectileAimingTypes::EIGHT_WAY, {0, 0},
                             "Tried to get eight-way input but provided component was not a Character!"},
                         Row{ProjectileAimingTypes::SIX_WAY, {0, 0},
                             "Tried to get six-way input but provided component was not a Character!"},
                         Row{ProjectileAimingTypes::FOUR_WAY, {0, 0}, nullptr}}) {
        aimer.aimType = r.type;
        EXPECT_EQ(aimer.GetAimDirection(&turret), r.direction) << static_cast<int>(r.type);
        if (r.error) {
            EXPECT_TRUE(log.Contains(Host::LogLevel::Error, r.error));
        }
    }
    EXPECT_EQ(alt.GetAimDirection(&turret), (Vector2{0, 0}));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "The AlternateAxisAimer can only be attached to characters."));
    // The grapple aimer returns zero for the offset as well, so a shooter without a character gets
    // neither a direction nor a spawn offset from it.
    EXPECT_EQ(grapple.GetAimDirection(&turret), (Vector2{0, 0}));
    EXPECT_EQ(grapple.GetAimOffset(&turret), (Vector2{0, 0}));
}

// The target goes through three stages: none yet, handed out by the loader, and destroyed. The
// first and last must give a zero vector, never a stale direction.
TEST(Aimers, AutoAimFollowsTheLoadedCharacterAndForgetsADestroyedOne) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(40, '#')});
    TestCharacter hero = MakeCharacter(engine, {13, 1}); // its position is (13, 1.8)
    auto& loader = scene.Create("Loader").AddComponent<Kinetra::CharacterLoader>();
    loader.SetCharacter(hero.character);
    auto& turret = scene.Create("Turret");
    turret.Transform().Position({10, 5.8f, 0});
    auto& aimer = turret.AddComponent<Kinetra::AutoAimProjectileAimer>();
    // A distance along the aim, unlike the fixed x and y offset of the other aimers: the spawn
    // point moves round the turret with the target.
    aimer.offsetDistance = 2;
    EXPECT_EQ(aimer.GetAimDirection(nullptr), (Vector2{0, 0})) << "no target before the loader hands one out";
    scene.RunFor(1);
    // Without a target the values below would be zero, so the test ends here if the loader has not
    // supplied one.
    ASSERT_EQ(aimer.target.Get(), hero.character);
    // From (10, 5.8) to (13, 1.8) is (3, -4), of length 5, which gives (0.6, -0.8). The shooter
    // passed in is null, since this aimer measures from its own object.
    const Vector2 d = aimer.GetAimDirection(nullptr);
    EXPECT_NEAR(d.x, 0.6f, kTolerance);
    EXPECT_NEAR(d.y, -0.8f, kTolerance);
    // The unit direction times the distance of 2: (1.2, -1.6).
    const Vector2 o = aimer.GetAimOffset(nullptr);
    EXPECT_NEAR(o.x, 1.2f, kTolerance);
    EXPECT_NEAR(o.y, -1.6f, kTolerance);
    engine.Destroy(*hero.object);
    // The step lets the destruction take effect before the aimer is asked again.
    scene.Step();
    EXPECT_EQ(aimer.GetAimDirection(nullptr), (Vector2{0, 0}));
    EXPECT_EQ(aimer.GetAimOffset(nullptr), (Vector2{0, 0}));
}

// With no loader to wait for, the aimer has to find the character by itself, and a single step
// must be enough.
TEST(Aimers, WithoutALoaderAutoAimTakesTheCharacterInTheScene) {
    Host::TestScene scene;
    TestCharacter hero = MakeCharacter(scene.GetEngine(), {4, 1});
    auto& aimer = scene.Create("Turret").AddComponent<Kinetra::AutoAimProjectileAimer>();
    scene.Step();
    EXPECT_EQ(aimer.target.Get(), hero.character);
}

TEST(Aimers, MouseAimPointsFromTheShooterOnTheScreenToThePointer) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto& cam = scene.Create("Camera");
    cam.Tag("MainCamera");
    cam.Transform().Position({0, 0, -10});
    auto& camera = cam.AddComponent<Host::Camera>();
    auto& shooter = scene.Create("Turret");
    shooter.Transform().Position({2, 1, 0});
    auto& turret = shooter.AddComponent<Turret>();
    auto& aimer = shooter.AddComponent<Kinetra::ProjectileAimer>();
    aimer.aimType = ProjectileAimingTypes::MOUSE;
    auto& devices = engine.Service<Host::Input>();
    // The shooter's own place on the screen. Pointer positions are built from it, so the expected
    // directions do not depend on the screen's size or the camera's scale.
    const Host::Vector3 centre = camera.WorldToScreenPoint({2, 1, 0});
    struct Row {
        Vector2 pointerFromCentre;
        Vector2 direction; // of x and y, normalised
    };
    for (const Row& r : {Row{{200, 0}, {1, 0}}, Row{{0, 150}, {0, 1}}, Row{{-100, -100}, {-kHalf, -kHalf}}}) {
        // The pointer position is queued, so a step has to run before the aimer can see it.
        devices.QueuePointer({centre.x + r.pointerFromCentre.x, centre.y + r.pointerFromCentre.y});
        scene.Step();
        // Normalised here because the test fixes only the direction: a pointer 200 to the right
        // and one 20 to the right mean the same aim. The offset (-100, -100) becomes (-0.7071,
        // -0.7071).
        const Vector2 d = aimer.GetAimDirection(&turret).Normalized();
        EXPECT_NEAR(d.x, r.direction.x, 1e-3f);
        EXPECT_NEAR(d.y, r.direction.y, 1e-3f);
    }
}

} // namespace
