// The grappling hook: thrown on action button 0, it catches scenery, swings the character on a
// rope, shortens or lengthens it, and lets go by a tap, a slingshot, a jump or a cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "framework/combat/grappling_hook_projectile.hpp"
#include "framework/combat/projectile_aimer.hpp"
#include "framework/combat/projectile_hit_box.hpp"
#include "framework/combat/special_movement_grappling_hook.hpp"
#include "host/core/log.hpp"
#include "support/combat_fixture.hpp"

namespace {

using namespace TestSupport;
using Hook = Kinetra::SpecialMovement_GrapplingHook;
using Kinetra::ButtonState;
using Kinetra::GrapplingHookControlType;
using Kinetra::GrapplingHookState;
using Kinetra::MovementVariable;

// Seconds in one step, used to turn speeds into distance per frame: the hook's 30 units a second
// is 0.5 a frame.
constexpr float kDt = 1.0f / 60;

// Tests fill this by position, as in {UP_ONLY, 2} for the control and the distance, so the order
// of the fields matters.
struct Options {
    GrapplingHookControlType control = GrapplingHookControlType::UP_ONLY;
    float maxDistance = 10;
    bool floor = false;  // a floor at y 1 under the character
    float feetAbove = 4; // over y 1
};

// What a grapple test works with. MakeRig builds it, Cling throws the hook and waits for a hold,
// and the test then writes button states into input and steps the scene. The pointers are not
// owned: they refer to objects of the engine passed to MakeRig and are of use only while that
// engine lives.
struct GrappleRig {
    TestCharacter body;
    ActionInput* input = nullptr;
    Hook* hook = nullptr;
    Kinetra::GrapplingHookProjectile* head = nullptr;
    Host::GameObject* visual = nullptr;
    Host::GameObject* rope = nullptr;

    Host::Vector2 Hand() const {
        const Host::Vector3 p = body.object->Transform().Position();
        return {p.x, p.y};
    }
    Host::Vector2 HookAt() const {
        const Host::Vector3 p = head->Transform().Position();
        return {p.x, p.y};
    }
    // The measured distance between hand and hook. It can be less than the hook's maxRopeDistance,
    // which is the length allowed, when the rope is slack.
    float Rope() const { return Host::Vector2::Distance(Hand(), HookAt()); }
};

// Starts from the movement's default slots, so only the values the tests calculate with are fixed
// here. Each slot is read through one member of the variable, so the control type goes in as an
// integer and the velocities as vectors.
std::vector<MovementVariable> Slots(const Options& o) {
    std::vector<MovementVariable> d = Hook::DefaultMovementData();
    d[Hook::MaxDistanceIndex].floatValue = o.maxDistance;
    d[Hook::ControlTypeIndex].intValue = static_cast<int>(o.control);
    d[Hook::RetractSpeedIndex].floatValue = 4;
    d[Hook::SlingshotRetractSpeedIndex].floatValue = 10;
    d[Hook::SlingshotLaunchVelocityIndex].vector2Value = {12, 12};
    d[Hook::LaunchVelocityMultiplierIndex].vector2Value = {1, 1};
    return d;
}

// A ceiling at y 11 over x 0..40, the character at x 10 with its feet `feetAbove` over y 1, an
// aimer that throws at 45 degrees ahead, and the hook (made here rather than from a template).
GrappleRig MakeRig(Host::Engine& engine, const Options& o) {
    // Row 0 is the top one and each row is one unit high: row 0 spans y 10 to 11, so the hook
    // meets it at y 10, and row 10 spans y 0 to 1, so its top is the floor at y 1.
    std::vector<std::string> rows(11, "");
    rows[0] = std::string(40, '#');
    if (o.floor) rows[10] = std::string(40, '#');
    BuildRows(engine, rows);
    GrappleRig r;
    engine.BeginBatch();
    // With the default 4 the feet start at y 5, in the air; with 0 and a floor they start on it.
    r.body = MakeCharacter(engine, {10, 1 + o.feetAbove});
    r.input = &r.body.object->AddComponent<ActionInput>();
    r.body.character->input = r.input;
    auto& aimer = r.body.object->AddComponent<Kinetra::ProjectileAimer>();
    aimer.aimType = Kinetra::ProjectileAimingTypes::ANGLED;
    aimer.angle = {1, 1};
    // Only names the movement and carries its slots. The hook component itself appears during the
    // step below, so both must be set before that step.
    auto& wrapper = r.body.object->AddComponent<Kinetra::SpecialMovement>();
    wrapper.movementType = "SpecialMovement_GrapplingHook";
    wrapper.movementData = Slots(o);
    auto& head = engine.CreateObject("Hook");
    r.head = &head.AddComponent<Kinetra::GrapplingHookProjectile>();
    r.head->speed = 30;
    r.head->destroyOnSceneryHit = true;
    r.head->projectileDelay = 0;
    auto& box = AddTrigger(engine, "HitBox", &head.Transform(), {0, 0}, {0.2f, 0.2f});
    r.head->projectileHitBox = &box.GameObject().AddComponent<Kinetra::ProjectileHitBox>();
    box.GameObject().SetActive(false);
    r.visual = &engine.CreateObject("Visual", &head.Transform());
    // Hidden at the start, so a test that finds it active knows the throw showed it.
    r.visual->SetActive(false);
    r.head->visualComponent = r.visual;
    r.rope = &engine.CreateObject("Rope");
    engine.EndBatch();
    engine.Step(Host::Engine::kHeadlessFrame); // the character sets up its movements, the hook's among them
    r.hook = r.body.object->GetComponent<Hook>();
    // Without the movement the rig goes back with a null hook, which Cling reports as a failed
    // assertion.
    if (!r.hook) return r;
    // These two can be joined only now, since the hook component did not exist before the step.
    r.hook->grapple = r.head;
    r.hook->ropeObject = r.rope;
    return r;
}

// Presses and releases action 0 over frames + 1 steps: with frames at 1 that is one step DOWN,
// none HELD and one UP. NONE is set last without a step, so the next step the caller makes no
// longer reads UP.
void Press(Host::TestScene& scene, GrappleRig& r, int frames = 1) {
    r.input->actions[0] = ButtonState::DOWN;
    scene.Step();
    r.input->actions[0] = ButtonState::HELD;
    scene.Step(frames - 1);
    r.input->actions[0] = ButtonState::UP;
    scene.Step();
    r.input->actions[0] = ButtonState::NONE;
}

// Throws the hook from the air at 45 degrees up and right and waits until it holds.
void Cling(Host::TestScene& scene, GrappleRig& r) {
    ASSERT_NE(r.hook, nullptr);
    scene.Step(10); // past the grounded leeway of its first frames
    ASSERT_FALSE(r.body.character->Grounded());
    Press(scene, r);
    // Sixty steps at 0.5 a frame is 30 units of flight, well over the default limit of 10, so a
    // hook that neither catches nor cancels ends in the assertion below.
    for (int i = 0; i < 60 && r.hook->state == GrapplingHookState::LAUNCHING; ++i)
        scene.Step();
    // Which of the two states follows a catch depends on the control type, and callers use
    // several.
    ASSERT_TRUE(r.hook->state == GrapplingHookState::CLINGING || r.hook->state == GrapplingHookState::AUTO_RETRACTING);
}

// ---------------------------------------------------------------- catching

struct LatchCase {
    const char* name;
    float distance; // from the hand when the hook catches
    GrapplingHookState state;
};

// GoogleTest finds this overload by the parameter's namespace and prints the case's name in its
// output instead of the raw bytes.
void PrintTo(const LatchCase& c, std::ostream* os) {
    *os << c.name;
}

class GrappleLatch : public ::testing::TestWithParam<LatchCase> {
protected:
    // GoogleTest makes a new fixture for each case, so no case sees another's scene.
    Host::TestScene scene;
};

// Skips the rest of the flight: the head is put straight above the hand and Latch is called
// directly. No step runs in between, so the distance is exactly the case's. The two cases bracket
// the shortest rope that holds, 0.2 being let go and 0.3 kept.
TEST_P(GrappleLatch, TooCloseLetsGoAtOnce) {
    const LatchCase& c = GetParam();
    GrappleRig r = MakeRig(scene.GetEngine(), {});
    scene.Step(10); // past the grounded leeway of its first frames
    Press(scene, r);
    ASSERT_EQ(r.hook->state, GrapplingHookState::LAUNCHING);
    const Host::Vector2 hand = r.Hand();
    r.head->Transform().Position({hand.x, hand.y + c.distance, 0});
    r.hook->Latch();
    EXPECT_EQ(r.hook->state, c.state);
    // The distance is recorded even when it leads to a cancel.
    EXPECT_NEAR(r.hook->ropeDistance, c.distance, 1e-4f);
    EXPECT_EQ(r.visual->ActiveSelf(), c.state != GrapplingHookState::NONE) << "a cancelled hook is hidden";
}

INSTANTIATE_TEST_SUITE_P(Table, GrappleLatch,
                         ::testing::Values(LatchCase{"At0_2Cancels", 0.2f, GrapplingHookState::NONE},
                                           LatchCase{"At0_3Hangs", 0.3f, GrapplingHookState::CLINGING}));

TEST(Grapple, TheThrownHookCatchesTheCeilingAndIsParentedToIt) {
    Host::TestScene scene;
    GrappleRig r = MakeRig(scene.GetEngine(), {});
    Cling(scene, r);
    // The tolerance is one frame of flight, 30 / 60 = 0.5.
    EXPECT_NEAR(r.HookAt().y, 10.1f, 0.5f) << "at the ceiling's underside (y 10), within a frame's flight";
    ASSERT_NE(r.head->Transform().Parent(), nullptr);
    EXPECT_EQ(r.head->Transform().Parent()->GameObject().Name(), "Ground");
    EXPECT_TRUE(r.rope->ActiveSelf()) << "the rope shows while the hook holds";
    // The rope is drawn by stretching its x scale to the distance it spans.
    EXPECT_NEAR(r.rope->Transform().LocalScale().x, r.Rope(), 0.05f);
    EXPECT_EQ(r.body.character->AnimationState(), Kinetra::AnimationState::GRAPPLE_SWING);
}

TEST(Grapple, AHookPastMaxDistanceCancelsInTheFrameItPassesIt) {
    Host::TestScene scene;
    GrappleRig r = MakeRig(scene.GetEngine(), {GrapplingHookControlType::UP_ONLY, 2});
    scene.Step(10); // past the grounded leeway of its first frames
    // Pressed by hand because Press makes two steps, and the flight is to be watched from its
    // first frame.
    r.input->actions[0] = ButtonState::DOWN;
    scene.Step();
    r.input->actions[0] = ButtonState::NONE;
    ASSERT_EQ(r.hook->state, GrapplingHookState::LAUNCHING);
    int frames = 0;
    while (r.hook->state == GrapplingHookState::LAUNCHING && frames < 30) {
        // The limit is tested once a frame, so the hook may overshoot by one frame's flight: 2 +
        // 0.5, plus 0.05 of slack, is 2.55.
        ASSERT_LE(r.Rope(), 2 + 30 * kDt + 0.05f);
        scene.Step();
        ++frames;
    }
    EXPECT_EQ(r.hook->state, GrapplingHookState::NONE);
    EXPECT_GT(r.Rope(), 2);
    EXPECT_LT(r.Rope(), 2 + 30 * kDt + 0.05f) << "in the frame it passed the limit";
    EXPECT_FALSE(r.head->fired);
    EXPECT_FALSE(r.visual->ActiveSelf());
}

// ---------------------------------------------------------------- swinging

TEST(Grapple, SwingingKeepsTheHandOnTheCircleWithVelocityTheFramesDisplacement) {
    Host::TestScene scene;
    GrappleRig r = MakeRig(scene.GetEngine(), {});
    Cling(scene, r);
    // With UP_ONLY and no vertical input the allowed length stays the same, so one reading serves
    // for the whole swing.
    const float length = r.hook->maxRopeDistance;
    ASSERT_GT(length, 1);
    bool stretched = false;
    for (int frame = 0; frame < 40; ++frame) {
        const Host::Vector2 before = r.Hand();
        scene.Step();
        const Host::Vector2 after = r.Hand();
        EXPECT_LE(r.Rope(), length + 1e-3f) << frame;
        // Remembers whether the rope was ever at full length; without this, a hand that never
        // reached the circle would also pass the check above.
        stretched = stretched || r.Rope() > length - 1e-3f;
        const Host::Vector2 v = r.body.character->Velocity();
        // When the rope holds the hand back, the velocity must follow the move really made: a hand
        // that moved 0.1 in a frame has to report 6 units a second.
        EXPECT_NEAR(v.x, (after.x - before.x) / kDt, 1e-2f) << frame;
        EXPECT_NEAR(v.y, (after.y - before.y) / kDt, 1e-2f) << frame;
    }
    EXPECT_TRUE(stretched) << "the fall pulls the rope taut";
    EXPECT_EQ(r.hook->state, GrapplingHookState::CLINGING);
}

// A swing's velocity is displacement over frame time, and at scale zero that time is zero, so a
// plain division would give an infinity or a NaN. The steps after the scale is restored would
// bring out a bad value kept in the hook or the character.
TEST(Grapple, AtTimeScaleZeroNothingMovesAndNothingBreaks) {
    Host::TestScene scene;
    GrappleRig r = MakeRig(scene.GetEngine(), {});
    Cling(scene, r);
    scene.GetEngine().TimeScale(0);
    const Host::Vector2 before = r.Hand();
    scene.Step(5);
    EXPECT_EQ(r.Hand(), before);
    EXPECT_TRUE(std::isfinite(r.body.character->Velocity().x) && std::isfinite(r.body.character->Velocity().y));
    scene.GetEngine().TimeScale(1);
    scene.Step(2);
    EXPECT_TRUE(Host::Mathf::IsFinite(r.Hand()));
    EXPECT_NE(r.hook->state, GrapplingHookState::NONE);
}

// ---------------------------------------------------------------- the rope's length

struct ControlCase {
    const char* name;
    GrapplingHookControlType control;
    float vertical;
    int lengthChange; // -1 shorter, 0 the same, 1 longer
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

class GrappleControl : public ::testing::TestWithParam<ControlCase> {
protected:
    Host::TestScene scene;
};

// Compares the allowed length, not the measured one, because a slack rope would hide the change.
// Ten steps at the retract speed of 4 set in Slots give 4 * 10 / 60, about 0.67, with the sign
// taken from the case.
TEST_P(GrappleControl, TheVerticalAxisShortensOrLengthensTheRope) {
    const ControlCase& c = GetParam();
    GrappleRig r = MakeRig(scene.GetEngine(), {c.control});
    Cling(scene, r);
    const float before = r.hook->maxRopeDistance;
    r.input->vertical = c.vertical;
    scene.Step(10);
    const float change = r.hook->maxRopeDistance - before;
    if (c.lengthChange == 0) {
        EXPECT_NEAR(change, 0, 1e-4f);
    } else {
        EXPECT_NEAR(change, static_cast<float>(c.lengthChange) * 4 * 10 * kDt, 1e-3f) << "at 4 units a second";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GrappleControl,
    ::testing::Values(ControlCase{"UpOnlyUpShortens", GrapplingHookControlType::UP_ONLY, 1, -1},
                      ControlCase{"UpOnlyDownDoesNothing", GrapplingHookControlType::UP_ONLY, -1, 0},
                      ControlCase{"UpAndDownDownLengthens", GrapplingHookControlType::UP_AND_DOWN, -1, 1},
                      ControlCase{"AutoRetractShortensUnasked", GrapplingHookControlType::AUTO_RETRACT, 0, -1}));

TEST(Grapple, EndlessAutoRetractStopsTheHandAtTheHook) {
    Host::TestScene scene;
    GrappleRig r = MakeRig(scene.GetEngine(), {GrapplingHookControlType::AUTO_RETRACT});
    Cling(scene, r);
    float nearest = r.Rope();
    // Up to 240 steps is four seconds, in which 4 units a second could take in 16 units, more than
    // the longest rope of 10.
    for (int frame = 0; frame < 240 && r.hook->state != GrapplingHookState::NONE; ++frame) {
        scene.Step();
        nearest = std::min(nearest, r.Rope());
        EXPECT_GE(r.hook->maxRopeDistance, 0) << frame;
    }
    // Pulled up to the ceiling, the head touches it and the grapple ends; the hand never passes the hook.
    EXPECT_LE(r.Hand().y, r.HookAt().y + 1e-3f);
    EXPECT_LT(nearest, 2);
}

// ---------------------------------------------------------------- letting go

struct ReleaseCase {
    const char* name;
    // Counts the DOWN step too: 12 frames are 0.2 seconds, under the quarter second, and 30 are
    // 0.5, over it.
    int heldFrames; // the second press
    bool slingshot;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class GrappleRelease : public ::testing::TestWithParam<ReleaseCase> {
protected:
    Host::TestScene scene;
};

TEST_P(GrappleRelease, ATapReleasesAndAHoldOverAQuarterSecondSlingshots) {
    const ReleaseCase& c = GetParam();
    GrappleRig r = MakeRig(scene.GetEngine(), {});
    Cling(scene, r);
    scene.Step(20);
    // Read before the second press, since a slingshot pulls the hand in and changes the distance.
    const float rope = r.Rope();
    r.input->actions[0] = ButtonState::DOWN;
    scene.Step();
    r.input->actions[0] = ButtonState::HELD;
    bool slung = false;
    for (int i = 1; i < c.heldFrames; ++i) {
        scene.Step();
        // Kept once seen, as the slingshot could start and finish within the hold.
        slung = slung || r.hook->state == GrapplingHookState::SLINGSHOT;
    }
    EXPECT_EQ(slung, c.slingshot);
    if (c.slingshot) {
        // Half the rope, but at most 2.5: a rope of 4 gives 2 and a rope of 6 gives 2.5. The
        // tolerance covers the swing between the reading and the start of the slingshot.
        EXPECT_NEAR(r.hook->slingshotLaunchDistance, std::min(2.5f, rope / 2), 0.15f);
        // The button is still held here, so it is the distance travelled, not a release, that ends
        // the slingshot.
        for (int i = 0; i < 60 && r.hook->state == GrapplingHookState::SLINGSHOT; ++i)
            scene.Step();
        EXPECT_EQ(r.hook->state, GrapplingHookState::NONE) << "launched";
        EXPECT_GE(r.hook->travelledDistance, r.hook->slingshotLaunchDistance);
        EXPECT_NEAR(r.hook->direction.Magnitude(), 1, 1e-4f);
        r.input->actions[0] = ButtonState::NONE;
        return;
    }
    // Taken just before the release step, so the comparison below spans only that step.
    const Host::Vector2 swing = r.body.character->Velocity();
    r.input->actions[0] = ButtonState::UP;
    scene.Step();
    r.input->actions[0] = ButtonState::NONE;
    EXPECT_EQ(r.hook->state, GrapplingHookState::NONE) << "a tap lets go";
    EXPECT_FALSE(r.rope->ActiveSelf());
    EXPECT_FALSE(r.visual->ActiveSelf());
    EXPECT_GT(r.body.character->Velocity().y, swing.y) << "with the release boost";
}

INSTANTIATE_TEST_SUITE_P(Table, GrappleRelease,
                         ::testing::Values(ReleaseCase{"TapOfAFifthOfASecond", 12, false},
                                           ReleaseCase{"HoldOfHalfASecond", 30, true}));

// The press that throws is held for 41 frames, about 0.68 seconds, and must not count towards the
// quarter-second hold; only a new press may. Cling is not used because it releases the button.
TEST(Grapple, TheThrowingPressHeldOnNeverSlingshots) {
    Host::TestScene scene;
    GrappleRig r = MakeRig(scene.GetEngine(), {});
    scene.Step(10); // past the grounded leeway of its first frames
    r.input->actions[0] = ButtonState::DOWN;
    scene.Step();
    r.input->actions[0] = ButtonState::HELD;
    for (int i = 0; i < 40; ++i) {
        scene.Step();
        EXPECT_NE(r.hook->state, GrapplingHookState::SLINGSHOT) << i;
    }
    EXPECT_EQ(r.hook->state, GrapplingHookState::CLINGING);
}

TEST(Grapple, AJumpPressBreaksOffTheGrapple) {
    Host::TestScene scene;
    GrappleRig r = MakeRig(scene.GetEngine(), {});
    Cling(scene, r);
    r.input->jump = ButtonState::DOWN;
    scene.Step();
    r.input->jump = ButtonState::NONE;
    EXPECT_EQ(r.hook->state, GrapplingHookState::NONE);
    // The state alone would not show that the character has handed control to something else.
    EXPECT_NE(r.body.character->ActiveMovement(), r.hook);
    EXPECT_FALSE(r.head->fired);
    EXPECT_FALSE(r.rope->ActiveSelf());
}

// ---------------------------------------------------------------- sides

struct SideCase {
    const char* name;
    float wallHeight; // beside the character's right side, centred at its middle side ray
    float wallCentre; // above the character's position
    bool hits;
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

class GrappleSides : public ::testing::TestWithParam<SideCase> {
protected:
    Host::TestScene scene;
};

// The floor keeps the character still, so the position read before the wall is made still holds
// when the rays are cast. A wall 0.3 high centred at 0 spans -0.15 to 0.15 and meets only the
// middle ray; one 0.8 high centred at 0.25 spans -0.15 to 0.65 and meets the middle and upper
// rays.
TEST_P(GrappleSides, TwoSideRaysTouchingCancelOneDoesNot) {
    const SideCase& c = GetParam();
    Options o;
    o.floor = true;
    o.feetAbove = 0;
    GrappleRig r = MakeRig(scene.GetEngine(), o);
    scene.Step(10); // past the grounded leeway of its first frames
    const Host::Vector2 at = r.Hand();
    auto& wall = scene.Create("Wall");
    // The last 0.25 is half the wall's width, which puts its near face 0.45 to the right of the
    // character's position.
    wall.Transform().Position({at.x + 0.4f + 0.05f + 0.25f, at.y + c.wallCentre, 0});
    wall.AddComponent<Host::BoxCollider2D>().Size({0.5f, c.wallHeight});
    scene.Step();
    EXPECT_EQ(r.hook->WouldHitSides(), c.hits);
}

// The side rays sit 0.5 below, at and 0.5 above the character's position.
INSTANTIATE_TEST_SUITE_P(Table, GrappleSides,
                         ::testing::Values(SideCase{"OneRay", 0.3f, 0, false},
                                           SideCase{"TwoRays", 0.8f, 0.25f, true}));

// ---------------------------------------------------------------- settings

TEST(Grapple, TooFewSlotsLeaveTheSettingsAtZeroAndAHookWithoutAMovementOnlyWarns) {
    Host::TestScene scene;
    // Must exist before the step that reads the slots, or the error would go unrecorded.
    Host::LogCapture log;
    BuildRows(scene.GetEngine(), {std::string(20, '#')});
    TestCharacter t = MakeCharacter(scene.GetEngine(), {5, 1});
    auto& wrapper = t.object->AddComponent<Kinetra::SpecialMovement>();
    wrapper.movementType = "SpecialMovement_GrapplingHook";
    // Thirteen slots are too few: the movement logs an error and takes none of them, but its
    // component is still added.
    wrapper.movementData = std::vector<MovementVariable>(13);
    scene.Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Invalid movement data."));
    Hook* hook = t.object->GetComponent<Hook>();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->maxDistance, 0);
    EXPECT_EQ(hook->gravity, 0);

    auto& loose = scene.Create("LooseHook").AddComponent<Kinetra::GrapplingHookProjectile>();
    // This thrower has no grappling movement, so firing finds nothing to attach to and logs a
    // warning.
    auto& other = scene.Create("Thrower").AddComponent<Kinetra::Character>();
    loose.Fire(0, Kinetra::DamageType::NONE, {0, 1}, &other);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Unable to find grappling hook movement"));
    loose.DestroyProjectile(false); // asks no movement to latch
    scene.Step();
    EXPECT_FALSE(loose.fired);
}

} // namespace
