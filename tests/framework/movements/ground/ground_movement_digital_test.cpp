// The digital ground movements in small headless levels: walking speed, start and stop of each
// variant, the hero's skateboard, speed curves, balancing on an edge, the double-tap run,
// sliding, stopping to aim and the settings errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/movement/ground_movement.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "framework/movements/ground/ground_movement_balance_on_edge.hpp"
#include "framework/movements/ground/ground_movement_curve_driven.hpp"
#include "framework/movements/ground/ground_movement_digital.hpp"
#include "framework/movements/ground/ground_movement_digital_double_tap_run.hpp"
#include "framework/movements/ground/ground_movement_digital_in_facing_direction.hpp"
#include "framework/movements/ground/ground_movement_digital_stop_on_up_down.hpp"
#include "framework/movements/ground/ground_movement_digital_with_run.hpp"
#include "framework/movements/ground/ground_movement_digital_with_slide.hpp"
#include "framework/core/hero_hooks.hpp"
#include "framework/platforms/platform.hpp"
#include "host/anim/animator.hpp"
#include "host/core/log.hpp"
#include "support/character_fixture.hpp"
#include "support/hero_animator_assets.hpp"

namespace {

using namespace TestSupport;
using Kinetra::AnimationState;
using Kinetra::ButtonState;
using Kinetra::MovementVariable;

// 50 frames a second. One frame at speed 5 is 0.1 units, and the frame counts in these tests
// convert to seconds by this value.
constexpr float kDt = 0.02f;

// The game's hero as the framework sees it: only the skateboard flag matters here.
struct TestHero : Kinetra::HeroHooks {
    // On by default, so registering a TestHero is enough to put the character on the board; a test
    // clears it to step off.
    bool skateBoard = true;
    bool IsSkateBoard() const override { return skateBoard; }
};

// Only the flag is overridden; the type is handed to MakeCharacter as a template argument in place
// of normal gravity.
struct FlippedGravity : Kinetra::Gravity {
    bool IsGravityFlipped() const override { return true; }
};

std::vector<MovementVariable> Slots(std::initializer_list<MovementVariable> values) {
    return values;
}

// A ground movement set up in the level editor: a wrapper that creates the variant `type`.
void AddWrapped(TestCharacter& t, const char* type, std::vector<MovementVariable> slots) {
    // The variant is created and reads its slots while the engine steps, not here. Tests can
    // therefore start a log capture after this call and still see the set-up errors, but must step
    // before they look for the variant.
    auto& w = t.object->AddComponent<Kinetra::GroundMovement>();
    w.movementType = type;
    w.movementData = std::move(slots);
}

// Level and text must both match in full; a message that merely contains the text does not count.
bool Logged(const Host::LogCapture& log, Host::LogLevel level, const std::string& text) {
    for (const auto& l : log.Lines())
        if (l.level == level && l.text == text) return true;
    return false;
}

class GroundMovementTest : public ::testing::Test {
protected:
    // Derived fixtures pass their own configuration when the scene has to read assets; the others
    // run without any files.
    explicit GroundMovementTest(Host::EngineConfig config = Host::TestScene::InMemory())
        : scene(std::move(config)) {}

    Host::Engine& engine() { return scene.GetEngine(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine().Step(kDt);
    }
    // Flat ground over x 0..40 with its top at y 1; with a friction of its own when not -1.
    void Floor(float friction = -1) {
        // A box 40 wide and 1 high centred at (20, 0.5) gives exactly that span.
        auto& floor = engine().CreateObject("Floor");
        floor.Transform().Position({20, 0.5f, 0});
        floor.AddComponent<Host::BoxCollider2D>().Size({40, 1});
        // With -1 the floor gets no Platform component at all, which is a different case from a
        // platform whose friction is low.
        if (friction != -1) floor.AddComponent<Kinetra::Platform>().friction = friction;
    }
    float X(const TestCharacter& t) const { return t.object->Transform().Position().x; }
    // The speed the movement asked for, which need not match the distance covered; many tests
    // check both.
    float Vx(const TestCharacter& t) const { return t.character->Velocity().x; }

    Host::TestScene scene;
};

// ---- Speed, start and stop of every variant that walks

enum class Stop { Halts, Slides, RunsOn };

struct WalkCase {
    const char* name;
    // Puts the variant on the character. It must run before the first step, so each case brings
    // its own set-up as a function.
    std::function<void(TestCharacter&)> add;
    float surfaceFriction; // -1: the surface has none
    bool runHeld;
    // Already includes the effect of surface friction and of the run button.
    float speed;       // expected horizontal speed from the first frame on
    bool followsInput; // false: runs the faced way whatever is held
    Stop stop;
};
// Names the case in failure messages; googletest picks this overload up by the argument's type.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class DigitalWalk : public GroundMovementTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(DigitalWalk, FullSpeedAtOnceAndTheVariantsStop) {
    const WalkCase& c = GetParam();
    Floor(c.surfaceFriction);
    auto hero = MakeCharacter(engine(), {10, 1});
    c.add(hero);
    Step(10); // start and settle on the floor
    // Set once and kept for the whole test, so a running case also has to stop with the button
    // still down.
    hero.input->run = c.runHeld ? ButtonState::HELD : ButtonState::NONE;

    hero.input->horizontal = 1;
    // The speed is checked from the first frame, so a ramp of even one frame fails. The position
    // is checked as well, to show that the speed really reaches the body.
    for (int i = 0; i < 10; ++i) {
        const float x = X(hero);
        Step();
        ASSERT_FLOAT_EQ(Vx(hero), c.speed) << "frame " << i;
        ASSERT_NEAR(X(hero) - x, c.speed * kDt, 1e-4f) << "frame " << i;
    }
    // Straight from right to left with no idle frame between, so a variant that needs time to turn
    // would fail.
    hero.input->horizontal = -1;
    for (int i = 0; i < 3; ++i) {
        const float x = X(hero);
        Step();
        // A case at speed 5 expects -5 here, or still 5 when it ignores the input.
        const float expected = c.followsInput ? -c.speed : c.speed;
        ASSERT_FLOAT_EQ(Vx(hero), expected) << "frame " << i;
        ASSERT_NEAR(X(hero) - x, expected * kDt, 1e-4f) << "frame " << i;
    }

    hero.input->horizontal = 0;
    const float x = X(hero);
    // Kept because a slide is judged against the speed just before letting go, which is negative
    // here; hence the absolute values below.
    const float before = Vx(hero);
    // One frame decides: halting variants must already be at exactly 0 with no last bit of travel.
    Step();
    switch (c.stop) {
    case Stop::Halts:
        EXPECT_EQ(Vx(hero), 0.0f);
        EXPECT_FLOAT_EQ(X(hero), x);
        break;
    case Stop::Slides:
        EXPECT_LT(std::abs(Vx(hero)), std::abs(before));
        EXPECT_NE(Vx(hero), 0.0f);
        EXPECT_NE(X(hero), x);
        break;
    case Stop::RunsOn:
        EXPECT_FLOAT_EQ(Vx(hero), c.speed);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, DigitalWalk,
    ::testing::Values(WalkCase{"Digital",
                               [](TestCharacter& t) {
                                   AddWrapped(t, "GroundMovement_Digital", Slots({MovementVariable(5.0f)}));
                               },
                               -1, false, 5, true, Stop::Halts},
                      WalkCase{"DigitalOnFriction1KeepsItsSpeed",
                               [](TestCharacter& t) {
                                   AddWrapped(t, "GroundMovement_Digital", Slots({MovementVariable(5.0f)}));
                               },
                               1, false, 5, true, Stop::Halts},
                      WalkCase{"DigitalOnFriction4WalksAtHalfSpeed",
                               [](TestCharacter& t) {
                                   // The same slot as the two cases before it; friction 4 alone
                                   // brings the speed from 5 to 2.5, while friction 1 left it at
                                   // 5.
                                   AddWrapped(t, "GroundMovement_Digital", Slots({MovementVariable(5.0f)}));
                               },
                               4, false, 2.5f, true, Stop::Halts},
                      WalkCase{"CurveDrivenOnAFlatCurve",
                               [](TestCharacter& t) {
                                   // The curve is 3 at both ends, so the result does not depend on
                                   // where in the loop the ten settling frames left the timer.
                                   AddWrapped(
                                       t, "GroundMovement_CurveDriven",
                                       Slots({MovementVariable(Host::AnimationCurve::Linear(0, 3, 1, 3)),
                                              MovementVariable(false), MovementVariable(1.0f)}));
                               },
                               -1, false, 3, true, Stop::Halts},
                      WalkCase{"WithRunWalking",
                               [](TestCharacter& t) {
                                   AddWrapped(t, "GroundMovement_DigitalWithRun",
                                              Slots({MovementVariable(5.0f), MovementVariable(8.0f)}));
                               },
                               -1, false, 5, true, Stop::Halts},
                      WalkCase{"WithRunRunning",
                               [](TestCharacter& t) {
                                   // The slots are those of the walking case; only the held run
                                   // button selects the second value, 8.
                                   AddWrapped(t, "GroundMovement_DigitalWithRun",
                                              Slots({MovementVariable(5.0f), MovementVariable(8.0f)}));
                               },
                               -1, true, 8, true, Stop::Halts},
                      WalkCase{"WithRunRunningOnFriction4",
                               [](TestCharacter& t) {
                                   // Friction halves the running speed just as it halves the walk:
                                   // 8 becomes 4.
                                   AddWrapped(t, "GroundMovement_DigitalWithRun",
                                              Slots({MovementVariable(5.0f), MovementVariable(8.0f)}));
                               },
                               4, true, 4, true, Stop::Halts},
                      WalkCase{"StopOnUpDown",
                               [](TestCharacter& t) {
                                   AddWrapped(t, "GroundMovement_DigitalStopOnUpDown",
                                              Slots({MovementVariable(4.0f), MovementVariable(false)}));
                               },
                               -1, false, 4, true, Stop::Halts},
                      WalkCase{"WithSlide",
                               [](TestCharacter& t) {
                                   // The slots are speed, friction and the speed below which the
                                   // slide comes to rest. One frame after release it is still well
                                   // above 0.5.
                                   AddWrapped(t, "GroundMovement_DigitalWithSlide",
                                              Slots({MovementVariable(5.0f), MovementVariable(5.0f),
                                                     MovementVariable(0.5f)}));
                               },
                               -1, false, 5, true, Stop::Slides},
                      WalkCase{"InFacingDirection",
                               [](TestCharacter& t) {
                                   // Added directly, since this variant is set through its field
                                   // and not through slots. It runs during the settling frames
                                   // too, which is why the test measures distances and not fixed
                                   // positions.
                                   t.object->AddComponent<GroundMovement_DigitalInFacingDirection>().speed =
                                       5;
                               },
                               -1, false, 5, false, Stop::RunsOn}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST_F(GroundMovementTest, FlippedGravityMirrorsTheWalk) {
    Floor();
    // Everything but the gravity type matches the ordinary walk, so the changed sign can only come
    // from the flipped flag.
    auto hero = MakeCharacter<FlippedGravity>(engine(), {10, 1});
    AddWrapped(hero, "GroundMovement_Digital", Slots({MovementVariable(5.0f)}));
    Step(10);
    hero.input->horizontal = 1;
    const float x = X(hero);
    Step();
    EXPECT_FLOAT_EQ(Vx(hero), -5);
    EXPECT_NEAR(X(hero) - x, -5 * kDt, 1e-4f);
    // The facing turns with the actual motion, not with the key: right is held and the character
    // faces left.
    EXPECT_EQ(hero.character->FacingDirection(), -1);
}

TEST_F(GroundMovementTest, OneFrameOf20MillisecondsMovesATenth) {
    Floor();
    auto hero = MakeCharacter(engine(), {10, 1});
    AddWrapped(hero, "GroundMovement_Digital", Slots({MovementVariable(5.0f)}));
    Step(10);
    hero.input->horizontal = 1;
    const float x = X(hero);
    Step();
    EXPECT_FLOAT_EQ(Vx(hero), 5);
    // 5 units a second times 0.02 s, written out as a number so that this check does not follow a
    // change to kDt.
    EXPECT_NEAR(X(hero) - x, 0.1f, 1e-4f);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::WALK);
    EXPECT_EQ(hero.character->FacingDirection(), 1);
    hero.input->horizontal = 0;
    Step();
    // The state changes in the first frame without input, together with the stop.
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE);
}

// ---- The hero's skateboard

// The asset folder is a base so that it exists before the scene that reads from it.
struct WithHeroAnimator {
    HeroAnimatorAssets assets;
};

// Bases are built in the order listed, so the assets are ready when the scene's configuration is
// taken from them, and are torn down only after the scene is gone.
class Skateboard : private WithHeroAnimator, public GroundMovementTest {
protected:
    // The hero member is already built when this body runs, so the registered pointer is valid.
    Skateboard() : GroundMovementTest(assets.Config()) { Kinetra::HeroHooks::Register(&hero); }
    // The registration is global. Left in place it would point to a destroyed hero and put later
    // tests on the board.
    ~Skateboard() override { Kinetra::HeroHooks::Unregister(&hero); }

    // A hero with the digital movement placed directly and, when asked, its animator.
    TestCharacter Rider(bool withAnimator) {
        auto t = MakeCharacter(engine(), {10, 1});
        // Placed without a wrapper so that the test can set the speed and the animator on it
        // before the first step.
        digital = &t.object->AddComponent<Kinetra::GroundMovement_Digital>();
        digital->speed = 6;
        if (withAnimator) {
            animator = &t.object->AddComponent<Host::Animator>();
            animator->controller = Host::AnimatorController::Load("hero/hero");
            // Set only when asked for; otherwise the movement has no animator, a case it must cope
            // with while braking.
            digital->anim = animator;
        }
        Step(10);
        return t;
    }

    TestHero hero;
    Kinetra::GroundMovement_Digital* digital = nullptr;
    Host::Animator* animator = nullptr;
};

TEST_F(Skateboard, RollsRightFacesRightAndBrakesWithStop) {
    Floor();
    auto rider = Rider(true);
    // If the controller failed to load, the state names checked below would mean nothing, so the
    // test stops here.
    ASSERT_TRUE(animator->controller);

    // nothing held: full speed to the right, the state IDLE (the hero's own override shows the board)
    float x = X(rider);
    Step();
    // The roll needs no input: 6 is the movement's full speed although no key is down.
    EXPECT_FLOAT_EQ(Vx(rider), 6);
    EXPECT_NEAR(X(rider) - x, 6 * kDt, 1e-4f);
    EXPECT_EQ(rider.character->FacingDirection(), 1);
    EXPECT_EQ(rider.character->AnimationState(), AnimationState::IDLE);

    // left held: half speed, still to the right and facing right; STOP in every such frame
    rider.input->horizontal = -1;
    for (int i = 0; i < 3; ++i) {
        x = X(rider);
        Step();
        // Half of 6, and positive: left works as a brake on the board and never as a change of
        // direction.
        EXPECT_FLOAT_EQ(Vx(rider), 3);
        EXPECT_NEAR(X(rider) - x, 3 * kDt, 1e-4f);
        EXPECT_EQ(rider.character->FacingDirection(), 1);
        EXPECT_EQ(animator->CurrentStateName(), "STOP") << "frame " << i;
        animator->Play(
            "IDLE"); // something else shows between frames; the next braking frame plays STOP again
    }

    rider.input->horizontal = 1;
    Step();
    EXPECT_FLOAT_EQ(Vx(rider), 6);
    // Still the IDLE set at the end of the loop, so releasing the brake does not play STOP once
    // more.
    EXPECT_EQ(animator->CurrentStateName(), "IDLE");

    // off the board, left walks left again
    hero.skateBoard = false;
    rider.input->horizontal = -1;
    x = X(rider);
    Step();
    // The full -6 and not a braking 3: clearing the flag takes effect in the next frame without
    // setting the movement up again.
    EXPECT_FLOAT_EQ(Vx(rider), -6);
    EXPECT_LT(X(rider), x);
    EXPECT_EQ(rider.character->FacingDirection(), -1);
}

TEST_F(Skateboard, FrictionDoesNotSlowTheRoll) {
    // The same friction of 4 that halves an ordinary digital walk in the cases above; here the
    // roll has to stay at 6.
    Floor(4);
    auto rider = Rider(false);
    const float x = X(rider);
    Step();
    EXPECT_FLOAT_EQ(Vx(rider), 6);
    EXPECT_NEAR(X(rider) - x, 6 * kDt, 1e-4f);
    // braking without an animator set: half speed all the same
    rider.input->horizontal = -1;
    Step();
    // Braking comes from the input alone, so a missing animator may cost the STOP animation but
    // not the slower speed.
    EXPECT_FLOAT_EQ(Vx(rider), 3);
}

TEST_F(Skateboard, WithoutARegisteredHeroThereIsNoBoard) {
    Floor();
    // Done before the rider is made, so the movement never sees a hero, not even while it starts.
    Kinetra::HeroHooks::Unregister(&hero);
    auto walker = Rider(false);
    walker.input->horizontal = -1;
    Step();
    // On a board this input would give a braking 3 to the right.
    EXPECT_FLOAT_EQ(Vx(walker), -6);
    walker.input->horizontal = 0;
    Step();
    // On a board no input would roll on at 6, so a full stop shows the ordinary walk.
    EXPECT_EQ(Vx(walker), 0.0f);
}

// ---- Speed curves

class CurveDriven : private WithHeroAnimator, public GroundMovementTest {
protected:
    CurveDriven() : GroundMovementTest(assets.Config()) {}
    // Speed 2 at the start of the loop rising to 10 at its end.
    static Host::AnimationCurve Rising() { return Host::AnimationCurve::Linear(0, 2, 1, 10); }
    // Null when the default ground movement is of another kind or not created yet, so it is called
    // after stepping and its result is asserted first.
    Kinetra::GroundMovement_CurveDriven* Curve(TestCharacter& t) {
        return dynamic_cast<Kinetra::GroundMovement_CurveDriven*>(t.character->DefaultGroundMovement());
    }
};

TEST_F(CurveDriven, SpeedFollowsTheCurveOverTheLoopTime) {
    Floor();
    auto hero = MakeCharacter(engine(), {5, 1});
    AddWrapped(hero, "GroundMovement_CurveDriven",
               Slots({MovementVariable(Rising()), MovementVariable(false), MovementVariable(0.5f)}));
    Step(10);
    auto* curve = Curve(hero);
    ASSERT_NE(curve, nullptr);
    // The settling frames may have moved the loop on; starting from 0 makes the times below exact.
    curve->loopTimer = 0;
    hero.input->horizontal = 1;
    Step(5); // 0.1 s of a 0.5 s loop
    // 0.1 of 0.5 s is a fifth of the loop, and the curve there is 2 + 8 * 0.2 = 3.6. At 0.4 s it
    // is 2 + 8 * 0.8 = 8.4.
    EXPECT_NEAR(Vx(hero), 3.6f, 1e-3f);
    Step(15); // 0.4 s
    EXPECT_NEAR(Vx(hero), 8.4f, 1e-3f);
    Step(10); // 0.6 s: 0.1 s into the second loop
    // Without the wrap the time would lie past the curve's end; with it the value is that of 0.1 s
    // again.
    EXPECT_NEAR(Vx(hero), 3.6f, 1e-3f);
    hero.input->horizontal = -1;
    Step();
    // The curve gives only the size of the speed; its sign comes from the input.
    EXPECT_LT(Vx(hero), 0);
}

TEST_F(CurveDriven, ALoopTimeOfZeroHoldsTheCurveStartWithAWarning) {
    Floor();
    auto hero = MakeCharacter(engine(), {5, 1});
    AddWrapped(hero, "GroundMovement_CurveDriven",
               Slots({MovementVariable(Rising()), MovementVariable(false), MovementVariable(0.0f)}));
    // Started after the slots are set but before the first step, so it holds every warning the
    // movement logs.
    Host::LogCapture log;
    Step(10);
    hero.input->horizontal = 1;
    for (int i = 0; i < 5; ++i) {
        Step();
        // The position in the loop would be a division by the loop time. With 0 the speed has to
        // stay at the curve's first value, 2, and not move on or become undefined.
        ASSERT_FLOAT_EQ(Vx(hero), 2) << "frame " << i;
    }
    EXPECT_TRUE(std::isfinite(X(hero)));
    // Fifteen frames have run, so a count of 1 means that the warning is not repeated each frame.
    EXPECT_EQ(log.Count("Curve driven movement needs a loop time above 0"), 1);
}

TEST_F(CurveDriven, AnimationTimeFollowsTheWalkStateOnly) {
    Floor();
    auto hero = MakeCharacter(engine(), {5, 1});
    // The animator is on the hero before the movement starts, because the movement looks it up by
    // itself; nothing here assigns it.
    auto& anim = hero.object->AddComponent<Host::Animator>();
    anim.controller = Host::AnimatorController::Load("hero/hero");
    AddWrapped(hero, "GroundMovement_CurveDriven",
               Slots({MovementVariable(Rising()), MovementVariable(true), MovementVariable(0.0f)}));
    Step(10);
    ASSERT_NE(Curve(hero), nullptr);
    ASSERT_EQ(Curve(hero)->myAnimator.Get(), &anim);

    hero.input->horizontal = 1;
    Step(); // the animator still shows IDLE: the start of the curve
    EXPECT_FLOAT_EQ(Vx(hero), 2);
    // Played by hand, since nothing in this scene passes the character's state on to the animator.
    anim.Play("WALK");
    bool wrapped = false;
    for (int i = 0; i < 40; ++i) { // 0.8 s: past the end of the 0.5 s walk clip
        // Read before the step, because the speed of a frame follows the time the animator had
        // when the frame began.
        const float n = anim.NormalizedTime();
        wrapped = wrapped || n >= 1;
        Step();
        // The normalised time goes on past 1 when the clip repeats, so only its fraction counts:
        // 1.2 gives 2 + 8 * 0.2 = 3.6.
        ASSERT_NEAR(Vx(hero), 2 + 8 * (n - std::floor(n)), 1e-3f) << "frame " << i;
    }
    // Makes sure that the loop really reached the second round; otherwise the fraction above would
    // never have been put to the test.
    EXPECT_TRUE(wrapped);
}

TEST_F(CurveDriven, SyncingWithoutAnAnimatorWarnsAndUsesTheCurveStart) {
    Floor();
    auto hero = MakeCharacter(engine(), {5, 1});
    AddWrapped(hero, "GroundMovement_CurveDriven",
               Slots({MovementVariable(Rising()), MovementVariable(true), MovementVariable(0.0f)}));
    Host::LogCapture log;
    Step(10);
    EXPECT_TRUE(Logged(log, Host::LogLevel::Warning,
                       "Trying to sync with animator time but no animator could be found."));
    hero.input->horizontal = 1;
    Step();
    // With no animator to read, the curve is taken at its start, and the character still walks.
    EXPECT_FLOAT_EQ(Vx(hero), 2);
}

// ---- Balancing on an edge

class BalanceOnEdge : public GroundMovementTest {
protected:
    // Ground up to x 5; the hero's feet are at -0.3, 0 and 0.3 from its centre.
    TestCharacter At(float x, bool halt) {
        // Five tiles from x 0 to 5 with nothing beyond, so the right edge is the only one near the
        // hero.
        BuildRows(engine(), {"#####"});
        auto t = MakeCharacter(engine(), {x, 1});
        balance = &t.object->AddComponent<Kinetra::GroundMovement_BalanceOnEdge>();
        // Set before the first step, together with the walk that competes with this movement for
        // control.
        balance->haltMovement = halt;
        walk = &t.object->AddComponent<Kinetra::GroundMovement_Digital>();
        Step(10);
        return t;
    }
    Kinetra::GroundMovement_BalanceOnEdge* balance = nullptr;
    Kinetra::GroundMovement_Digital* walk = nullptr;
};

TEST_F(BalanceOnEdge, OneFootOnTheGroundBalances) {
    auto hero = At(5.2f, false);
    // From 5.2 the feet are at 4.9, 5.2 and 5.5, and only the first has ground below it.
    EXPECT_EQ(hero.character->GroundedFootCount(), 1);
    EXPECT_EQ(hero.character->ActiveMovement(), balance);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE_BALANCE);
}

TEST_F(BalanceOnEdge, TwoFeetOnTheGroundDoNot) {
    auto hero = At(4.8f, false);
    // From 4.8 they are at 4.5, 4.8 and 5.1. Two on the ground are enough for the ordinary walk to
    // keep control.
    EXPECT_EQ(hero.character->GroundedFootCount(), 2);
    EXPECT_EQ(hero.character->ActiveMovement(), walk);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE);
}

TEST_F(BalanceOnEdge, HaltStopsAWalkOffTheEdgeButNotBackOntoIt) {
    auto hero = At(5.2f, true);
    hero.input->horizontal = 1; // toward the open side
    const float x = X(hero);
    Step(20);
    // 0.4 s of pressing outward must not move the hero at all, not just slow it down.
    EXPECT_FLOAT_EQ(X(hero), x);
    EXPECT_EQ(hero.character->ActiveMovement(), balance);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE_BALANCE);

    hero.input->horizontal = -1; // back onto the platform
    Step(5);
    EXPECT_EQ(hero.character->ActiveMovement(), walk);
    // More than 0.3 in 0.1 s: the walk takes over at once, although the hero starts with one foot
    // on the ground.
    EXPECT_LT(X(hero), x - 0.3f);
}

// ---- Double-tap run

class DoubleTapRun : public GroundMovementTest {
protected:
    // A run at 6 beside an ordinary walk at 2.
    TestCharacter Runner(bool cancelOnSides = false) {
        auto t = MakeCharacter(engine(), {5, 1});
        AddWrapped(t, "GroundMovement_DigitalDoubleTapRun",
                   Slots({MovementVariable(6.0f), MovementVariable(cancelOnSides)}));
        AddWrapped(t, "GroundMovement_Digital", Slots({MovementVariable(2.0f)}));
        Step(10);
        // The cast gives null if another movement has this place in the list, so a test that uses
        // `run` should assert it first.
        run = dynamic_cast<Kinetra::GroundMovement_DigitalDoubleTapRun*>(t.character->Movements()[2]);
        return t;
    }
    // The direction stays held after the call returns, until the next Hold or a direct change to
    // the input.
    void Hold(TestCharacter& t, int direction, int frames) {
        t.input->horizontal = static_cast<float>(direction);
        Step(frames);
    }
    // The second press comes 5 frames, 0.1 s, after the first. It is still down on return, so the
    // run is in its first frame.
    void DoubleTap(TestCharacter& t, int direction) {
        Hold(t, direction, 2);
        Hold(t, 0, 3);
        Hold(t, direction, 1);
    }
    Kinetra::GroundMovement_DigitalDoubleTapRun* run = nullptr;
};

TEST_F(DoubleTapRun, TwoTapsRunATapEndsLettingGoBrieflyTurns) {
    Floor();
    auto hero = Runner();
    ASSERT_NE(run, nullptr);

    Hold(hero, 1, 1); // one tap walks
    EXPECT_FLOAT_EQ(Vx(hero), 2);
    Hold(hero, 0, 3);
    Hold(hero, 1, 1); // second tap within 0.33 s
    EXPECT_TRUE(run->IsRunning());
    EXPECT_FLOAT_EQ(Vx(hero), 6);
    // 0.4 s more is longer than the tap window, so the run lasts on the held key and not on the
    // window.
    Hold(hero, 1, 20);
    EXPECT_FLOAT_EQ(Vx(hero), 6);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::RUN);

    Hold(hero, 0, 1); // a short let-go keeps the run...
    EXPECT_FLOAT_EQ(Vx(hero), 6);
    Hold(hero, 1, 1); // ...and a further press of right ends it
    // The press in the same direction is taken as a tap that ends the run, and the walk at 2 takes
    // over in that very frame.
    EXPECT_FALSE(run->IsRunning());
    EXPECT_FLOAT_EQ(Vx(hero), 2);

    // 0.4 s. With a shorter wait the first press of the next double tap could pair up with the one
    // above.
    Hold(hero, 0, 20); // let the tap window pass
    DoubleTap(hero, 1);
    Hold(hero, 1, 5);
    ASSERT_TRUE(run->IsRunning());
    Hold(hero, 0, 2); // 0.04 s
    Hold(hero, -1, 1);
    EXPECT_TRUE(run->IsRunning());
    // Opposite direction after a short gap: the run turns at full speed instead of ending as it
    // did for the same direction.
    EXPECT_FLOAT_EQ(Vx(hero), -6);
    Hold(hero, -1, 10);
    EXPECT_FLOAT_EQ(Vx(hero), -6);

    Hold(hero, 0, 10); // 0.2 s is longer than a turn may take
    EXPECT_FALSE(run->IsRunning());
    EXPECT_EQ(Vx(hero), 0.0f);
    // The last press to the left began 21 frames, 0.42 s, earlier, outside the tap window, so this
    // one is a first tap and walks.
    Hold(hero, -1, 1);
    EXPECT_FLOAT_EQ(Vx(hero), -2);
}

TEST_F(DoubleTapRun, ARunLeftByAJumpResumesOnLanding) {
    Floor();
    auto hero = Runner();
    DoubleTap(hero, 1);
    Hold(hero, 1, 5);
    ASSERT_TRUE(run->IsRunning());
    // DOWN is held for a single frame and then cleared, as a real key press would be; otherwise
    // each frame would ask for a new jump.
    hero.input->jump = ButtonState::DOWN;
    Step();
    hero.input->jump = ButtonState::NONE;
    // The run gives up control in the air but has to remember that it was on, since no second
    // double tap follows.
    EXPECT_FALSE(run->IsRunning());
    EXPECT_GT(hero.character->Velocity().y, 0);
    // 60 frames are 1.2 s, enough to land and settle with the direction held all the way.
    Hold(hero, 1, 60); // the jump lasts 0.8 s
    EXPECT_TRUE(hero.character->Grounded());
    EXPECT_TRUE(run->IsRunning());
    EXPECT_FLOAT_EQ(Vx(hero), 6);

    // letting go on the ground ends it; a jump then lands walking
    Hold(hero, 0, 20);
    Hold(hero, 1, 1);
    hero.input->jump = ButtonState::DOWN;
    Step();
    hero.input->jump = ButtonState::NONE;
    // Right is pressed again 12 frames, 0.24 s, after the press before the jump. That is inside
    // the tap window, but the hero is in the air, and the landing must not turn it into a run.
    Hold(hero, 0, 10);
    Hold(hero, 1, 60);
    EXPECT_FALSE(run->IsRunning());
    EXPECT_FLOAT_EQ(Vx(hero), 2);
}

TEST_F(DoubleTapRun, AWallEndsTheRunOrShowsAPush) {
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel on side collisions" : "keep running");
        // A level of its own for each pass, so neither wall nor hero carries over. The fixture's
        // Step drives another scene, hence the local lambda.
        Host::TestScene level;
        // Rows run from top to bottom: the floor's top is at y 1 and the wall's face at x 9.
        BuildRows(level.GetEngine(), {"         #", "         #", "##########"});
        auto hero = MakeCharacter(level.GetEngine(), {7, 1});
        AddWrapped(hero, "GroundMovement_DigitalDoubleTapRun",
                   Slots({MovementVariable(6.0f), MovementVariable(cancel)}));
        AddWrapped(hero, "GroundMovement_Digital", Slots({MovementVariable(2.0f)}));
        auto step = [&](int dir, int frames) {
            hero.input->horizontal = static_cast<float>(dir);
            for (int i = 0; i < frames; ++i)
                level.GetEngine().Step(kDt);
        };
        step(0, 10);
        auto* r = dynamic_cast<Kinetra::GroundMovement_DigitalDoubleTapRun*>(hero.character->Movements()[2]);
        ASSERT_NE(r, nullptr);
        // The same double tap as in DoubleTap: two frames down, three up, one down.
        step(1, 2);
        step(0, 3);
        step(1, 1);
        ASSERT_TRUE(r->IsRunning());
        step(1, 30); // the wall's face is 1.6 away
        // The wall's face at 9 less the 0.4 the body reaches sideways. 30 frames at 6 would cover
        // 3.6, so the hero has been against the wall for a while.
        EXPECT_NEAR(X(hero), 8.6f, 0.05f);
        if (cancel) {
            EXPECT_FALSE(r->IsRunning());
            // With the run cancelled the held key still walks against the wall; only a run that
            // goes on shows the push.
            EXPECT_EQ(hero.character->AnimationState(), AnimationState::WALK);
        } else {
            EXPECT_TRUE(r->IsRunning());
            EXPECT_EQ(hero.character->AnimationState(), AnimationState::PUSH);
        }
    }
}

// ---- Sliding, aiming and running in the faced direction

TEST_F(GroundMovementTest, SlideSlowsByFrictionTimesSpeedThenRestsBelowTheQuiesceSpeed) {
    Floor();
    auto hero = MakeCharacter(engine(), {5, 1});
    AddWrapped(hero, "GroundMovement_DigitalWithSlide",
               Slots({MovementVariable(5.0f), MovementVariable(5.0f), MovementVariable(0.5f)}));
    Step(10);
    hero.input->horizontal = 1;
    Step(5);
    ASSERT_FLOAT_EQ(Vx(hero), 5);
    hero.input->horizontal = 0;
    // Follows the expected speed in step with the movement, so every frame is compared and not
    // just the end.
    float expected = 5;
    int frames = 0;
    while (expected != 0 && frames < 100) {
        // Friction 5 over 0.02 s takes a tenth each frame: 5, 4.5, 4.05 and so on.
        expected -= 5 * expected * kDt;
        // Taking a tenth at a time would never reach 0, so below 0.5 the speed is cut to a full
        // stop. The cut applies in the same frame, before the body moves.
        if (expected < 0.5f) expected = 0;
        const float x = X(hero);
        Step();
        ++frames;
        ASSERT_NEAR(Vx(hero), expected, 1e-4f) << "frame " << frames;
        ASSERT_NEAR(X(hero) - x, expected * kDt, 1e-4f) << "frame " << frames;
        // SLIDE lasts exactly as long as there is speed left; the frame of the cut already shows
        // IDLE.
        EXPECT_EQ(hero.character->AnimationState(),
                  expected != 0 ? AnimationState::SLIDE : AnimationState::IDLE);
    }
    // After 21 frames the speed is 5 * 0.9^21, about 0.55; the 22nd would make it 0.49, which is
    // below 0.5 and becomes 0.
    EXPECT_EQ(frames, 22);
}

TEST_F(GroundMovementTest, AimingUpOrDownStopsTheWalk) {
    for (bool mustRelease : {false, true}) {
        SCOPED_TRACE(mustRelease ? "must release every key" : "release up");
        Host::TestScene level;
        auto& e = level.GetEngine();
        BuildRows(e, {"####################"});
        auto hero = MakeCharacter(e, {5, 1});
        // The second slot decides what ends the stop: letting go of up alone, or letting go of the
        // horizontal key too.
        AddWrapped(hero, "GroundMovement_DigitalStopOnUpDown",
                   Slots({MovementVariable(4.0f), MovementVariable(mustRelease)}));
        auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i)
                e.Step(kDt);
        };
        step(10);
        hero.input->horizontal = 1;
        step(3);
        ASSERT_FLOAT_EQ(Vx(hero), 4);
        // Right stays held, so the stop can only come from the vertical input.
        hero.input->vertical = 1;
        const float x = X(hero);
        step(3);
        EXPECT_EQ(Vx(hero), 0.0f);
        EXPECT_FLOAT_EQ(X(hero), x);
        EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE);
        // The character goes on facing the way it walked, so it can aim there.
        EXPECT_EQ(hero.character->FacingDirection(), 1);

        hero.input->vertical = 0; // right still held
        step(2);
        // With the strict setting the held key is ignored, since it was never released after the
        // stop.
        EXPECT_FLOAT_EQ(Vx(hero), mustRelease ? 0 : 4);
        // A single frame with nothing held is enough to lift the stop, and from then on both
        // settings behave alike.
        hero.input->horizontal = 0;
        step(1);
        hero.input->horizontal = 1;
        step(1);
        EXPECT_FLOAT_EQ(Vx(hero), 4);
        EXPECT_EQ(hero.character->AnimationState(), AnimationState::WALK);
    }
}

TEST_F(GroundMovementTest, RunInFacingDirectionTurnsAtAWallWhateverIsHeld) {
    // Twelve columns with a wall at each end: the open space runs from x 1 to 11, and the floor's
    // top is at y 1.
    BuildRows(engine(), {"#          #", "#          #", "############"});
    auto hero = MakeCharacter(engine(), {3, 1});
    hero.object->AddComponent<GroundMovement_DigitalInFacingDirection>().speed = 5;
    // Held to the left for the whole test, while the run starts to the right and must take no
    // notice.
    hero.input->horizontal = -1;
    float maxX = 0;
    for (int i = 0; i < 110; ++i) { // 2.2 s: to the right wall (1.5 s) and back a while
        Step();
        // The furthest point is kept because the turn happens in the middle of the loop, not at
        // its end.
        maxX = std::max(maxX, X(hero));
    }
    // the right wall's face is at x 11; the side rays reach 0.4 from the centre
    EXPECT_NEAR(maxX, 10.6f, 0.05f);
    // The turn keeps the full speed. From 3 to 10.6 takes 1.52 s, and the remaining 0.68 s carry
    // the hero back by about 3.4, to near 7.2.
    EXPECT_FLOAT_EQ(Vx(hero), -5);
    EXPECT_LT(X(hero), 9);
    EXPECT_EQ(hero.character->FacingDirection(), -1);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::WALK);
}

// ---- Settings

struct SettingsCase {
    const char* type;
    // How many slots to pass; each is a default MovementVariable, so it is the count and not a
    // value that is wrong.
    int slots;
    // The exact text to be logged at the Error level.
    const char* error;
};
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.type;
}

class ShortSettings : public GroundMovementTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ShortSettings, AreReportedAndTheMovementStillRuns) {
    const SettingsCase& c = GetParam();
    Floor();
    auto hero = MakeCharacter(engine(), {5, 1});
    // Builds that many empty slots; 0 gives an empty list.
    AddWrapped(hero, c.type, std::vector<MovementVariable>(static_cast<size_t>(c.slots)));
    // Late enough to leave out the set-up of the level, early enough for the errors logged when
    // the movement is created.
    Host::LogCapture log;
    Step(10);
    EXPECT_TRUE(Logged(log, Host::LogLevel::Error, c.error));
    auto* created = hero.character->DefaultGroundMovement();
    ASSERT_NE(created, nullptr);
    // Rules out that some other ground movement was put in place of the misconfigured one.
    EXPECT_EQ(created->ClassName(), std::string("Kinetra::") + c.type);
    hero.input->horizontal = 1;
    Step();
    // Only a finite position is asked for, because the speed left after a rejected list differs
    // between the variants.
    EXPECT_TRUE(std::isfinite(X(hero)));
}

// The texts are compared whole, so spelling and the final full stop, which some of them lack, have
// to match what each variant logs.
INSTANTIATE_TEST_SUITE_P(
    Variants, ShortSettings,
    ::testing::Values(SettingsCase{"GroundMovement_Digital", 0, "No speed has been set"},
                      SettingsCase{"GroundMovement_BalanceOnEdge", 1, "Movement data is invalid."},
                      SettingsCase{"GroundMovement_CurveDriven", 2, "Invalid movement data"},
                      SettingsCase{"GroundMovement_DigitalWithRun", 1, "No run speed has been set"},
                      SettingsCase{"GroundMovement_DigitalDoubleTapRun", 1, "Invalid movement data."},
                      SettingsCase{"GroundMovement_DigitalStopOnUpDown", 1, "Invalid movement data."},
                      SettingsCase{"GroundMovement_DigitalWithSlide", 2, "Invalid mvoement data"}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.type); });

TEST_F(GroundMovementTest, NoSpeedSlotKeepsTheEditorSpeed) {
    Floor();
    auto hero = MakeCharacter(engine(), {5, 1});
    AddWrapped(hero, "GroundMovement_Digital", {});
    Step(10);
    hero.input->horizontal = 1;
    Step();
    // An empty list leaves the speed at the class's default and not at 0.
    EXPECT_FLOAT_EQ(Vx(hero), Kinetra::GroundMovement_Digital::DefaultSpeed);

    // The second half calls Init by hand on a movement placed directly, with a speed that differs
    // from the default, to tell "kept" from "reset to the default".
    auto& placed = hero.object->AddComponent<Kinetra::GroundMovement_Digital>();
    placed.speed = 7;
    std::vector<MovementVariable> none;
    // Started just before Init, so the error found below cannot be the one from the wrapped
    // movement above.
    Host::LogCapture log;
    placed.Init(hero.character, none);
    EXPECT_TRUE(Logged(log, Host::LogLevel::Error, "No speed has been set"));
    EXPECT_FLOAT_EQ(placed.speed, 7);
}

} // namespace
