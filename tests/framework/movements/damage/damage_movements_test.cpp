// The damage and death movements, driven through the character's Damage and Kill: how long
// each keeps control, what it shows, the bobble, the knock-back and the per-type and random
// animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/combat/damage_info.hpp"
#include "framework/core/movement/air_movement.hpp"
#include "framework/core/movement/damage_movement.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "framework/movements/damage/damage_movement_animation_only.hpp"
#include "framework/movements/damage/damage_movement_animation_per_damage_type.hpp"
#include "framework/movements/damage/damage_movement_animation_with_bobble.hpp"
#include "framework/movements/damage/damage_movement_explosive_force.hpp"
#include "framework/movements/damage/damage_movement_random_animation.hpp"
#include "framework/platforms/platform.hpp"
#include "host/core/log.hpp"
#include "support/character_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::AnimationState;
using Kinetra::DamageInfo;
using Kinetra::DamageType;
using Kinetra::MovementVariable;
using Kinetra::RaycastType;

// HeldFor counts frames and multiplies by this, so it has to equal the frame length that
// scene.Step uses. Tolerances such as 1.5f * kDt therefore read as "one and a half frames".
constexpr float kDt = 1.0f / 60;

// The direction is the way the blow travels as the knock-back tests use it: the default {1, 0}
// throws the character toward minus x.
DamageInfo Hit(DamageType type = DamageType::PHYSICAL, Host::Vector2 direction = {1, 0}) { return DamageInfo(1, type, direction); }

class DamageMovements : public ::testing::Test {
protected:
    Host::Engine& engine() { return scene.GetEngine(); }
    void Step(int frames = 1) { scene.Step(frames); }
    // A single row of 40 tiles whose top is at y 1, which is why heroes that stand on it are
    // placed at y 1.
    void Floor() { BuildRows(engine(), {std::string(40, '#')}); }
    // A hero standing on the floor at x 10, feet `above` it, with the damage movement `type`.
    template <class T>
    T& Hero(const char* type, std::vector<MovementVariable> slots, float above = 0) {
        // Replaces the fixture's hero, so a test that calls this in a loop has to destroy the
        // earlier object first.
        hero = MakeCharacter(engine(), {10, 1 + above});
        // Only the wrapper is added here. It creates the variant named by movementType while the
        // scene steps, so type and slots are set before the first Step and Implementation is read
        // after it.
        auto& w = hero.object->AddComponent<Kinetra::DamageMovement>();
        w.movementType = type;
        w.movementData = std::move(slots);
        // Since the scene has already run when this returns, tests read Y() afterwards as their
        // starting height instead of working it out from `above`.
        Step(above > 0 ? 8 : 10); // in the air: past the grounded leeway
        auto* variant = dynamic_cast<T*>(w.Implementation());
        EXPECT_NE(variant, nullptr) << type;
        return *variant;
    }
    // Steps until the damage movement `m` lets go; the seconds it kept control (at most `limit`).
    float HeldFor(const Kinetra::Movement& m, float limit = 3) {
        // Returns 0 without stepping when `m` is not the active movement. A result equal to
        // `limit` means it had still not let go: with limit 3 the loop stops after 180 frames and
        // returns 3.
        int frames = 0;
        while (hero.character->ActiveMovement() == &m && frames < limit * 60) {
            Step();
            ++frames;
        }
        return static_cast<float>(frames) * kDt;
    }
    float Y() const { return hero.object->Transform().Position().y; }

    Host::TestScene scene;
    TestCharacter hero;
};

// ---- Animation only

TEST_F(DamageMovements, AHurtAnimationReturnsControlAfterItsLengthAndADeathNever) {
    Floor();
    // The first slot is the animation length in seconds, the second whether gravity applies during
    // it.
    auto& hurt = Hero<Kinetra::DamageMovement_AnimationOnly>("DamageMovement_AnimationOnly",
                                                             {MovementVariable(0.5f), MovementVariable(false)});
    // Damage hands control to the movement inside the call, before any frame runs, while the
    // animation state is only checked after the next step.
    hero.character->Damage(Hit());
    EXPECT_TRUE(hero.character->ActiveMovement() == &hurt);
    Step();
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::HURT_NORMAL);
    EXPECT_EQ(hero.character->AnimationPriority(), 50);
    // The added kDt is the frame already stepped above. 0.5 s is 30 frames, and the tolerance
    // allows one frame of rounding either way.
    EXPECT_NEAR(HeldFor(hurt) + kDt, 0.5f, 1.5f * kDt);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE);

    // The same hero is reused, which works because HeldFor has just run until the hurt animation
    // gave control back.
    hero.character->Kill(Hit());
    // The full 3 seconds come back, six times the 0.5 s length, so the length slot does not end a
    // death.
    EXPECT_FLOAT_EQ(HeldFor(hurt, 3), 3);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::DEATH);
    // The death's priority of 100 is above the hurt animation's 50.
    EXPECT_EQ(hero.character->AnimationPriority(), 100);
}

TEST_F(DamageMovements, WithGravityTheHurtCharacterFallsAndWithoutItHangs) {
    Floor();
    for (bool gravity : {false, true}) {
        // Starting 3 above the floor leaves room to fall, so the floor cannot hide the difference
        // between the two settings.
        auto& hurt = Hero<Kinetra::DamageMovement_AnimationOnly>("DamageMovement_AnimationOnly",
                                                                 {MovementVariable(0.5f), MovementVariable(gravity)}, 3);
        const float y = Y();
        hero.character->Damage(Hit());
        // 20 frames are a third of a second, still inside the 0.5 s animation, so the movement is
        // in control for the whole measurement.
        Step(20);
        EXPECT_TRUE(hero.character->ActiveMovement() == &hurt);
        if (gravity) {
            EXPECT_LT(Y(), y - 0.5f);
        } else {
            // Without gravity the height must not change at all, not even by the speed the body
            // had when it was hit.
            EXPECT_FLOAT_EQ(Y(), y);
        }
        // The old hero has to go before the next pass puts another one at the same spot in the
        // same scene.
        engine().Destroy(*hero.object);
        Step();
    }
}

// ---- Bobble

TEST_F(DamageMovements, ABobbleRisesItsHeightThroughACeilingAndEndsBackWhereItStarted) {
    Floor();
    auto& ceiling = engine().CreateObject("Ceiling");
    // Feet at 1, body height 1.6, a gap of 0.3 and half the box's height put the centre at 3.4 and
    // the underside at 2.9. A bobble of 1 lifts the head to 3.6, well into the box, so a movement
    // that obeyed collisions would fall short.
    ceiling.Transform().Position({10, 1 + 1.6f + 0.3f + 0.5f, 0}); // 0.3 above the head
    ceiling.AddComponent<Host::BoxCollider2D>().Size({4, 1});
    auto& bobble = Hero<Kinetra::DamageMovement_AnimationWithBobble>("DamageMovement_AnimationWithBobble", {MovementVariable(1.0f)});
    const float y = Y();
    hero.character->Damage(Hit());
    // The peak is sampled after each frame, so it can miss the true top by a little; the check on
    // it below allows 0.1.
    float highest = y;
    int frames = 0;
    // The cap of 120 frames, 2 seconds, keeps a bobble that never ends from hanging the test; the
    // check after the loop tells the two ways out apart.
    while (hero.character->ActiveMovement() == &bobble && frames < 120) {
        Step();
        highest = std::max(highest, Y());
        ++frames;
    }
    EXPECT_LT(frames, 120);
    EXPECT_NEAR(highest - y, 1, 0.1f);
    // Measured on the very frame control is returned, before ordinary movement can correct the
    // height, hence the tight tolerance.
    EXPECT_NEAR(Y(), y, 1e-4f);
    // Ten more frames show that the character stays on the floor once normal collisions are back.
    Step(10);
    EXPECT_NEAR(Y(), y, 0.05f);
}

TEST_F(DamageMovements, ADeathBobbleLeavesThePlatformAndFallsForGood) {
    Floor();
    auto& bobble = Hero<Kinetra::DamageMovement_AnimationWithBobble>("DamageMovement_AnimationWithBobble", {MovementVariable(1.0f)});
    auto& lift = engine().CreateObject("Lift");
    auto& platform = lift.AddComponent<Kinetra::Platform>();
    // The platform is set by hand, since the lift has no collider the hero could stand on.
    hero.character->ParentPlatform(&platform);
    const float y = Y();
    hero.character->Kill(Hit());
    // Checked before any step: Kill itself must clear the parent platform.
    EXPECT_EQ(hero.character->ParentPlatform(), nullptr);
    Step(120);
    EXPECT_TRUE(hero.character->ActiveMovement() == &bobble);
    // The floor is only one tile thick, so being 5 lower after 2 seconds means the body fell
    // through it.
    EXPECT_LT(Y(), y - 5);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::DEATH);
}

// ---- Explosive force

struct ForceCase {
    const char* name;
    // True takes only the side from the hit's direction and uses the full force; false multiplies
    // the force by the direction.
    bool fixed;
    Host::Vector2 direction;
    Host::Vector2 velocity;
};
// googletest finds this overload by the argument's type and uses it to print the parameter;
// without it a failure would show raw bytes.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ExplosiveForce : public DamageMovements, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ExplosiveForce, TheHitThrowsTheCharacterAwayFromIt) {
    const ForceCase& c = GetParam();
    Floor();
    // The slots used here are the force {5, 10}, whether the speed goes through the air movement,
    // the duration in seconds, a number kept at 5, the fixed flag, and whether landing ends the
    // movement.
    auto& force = Hero<Kinetra::DamageMovement_ExplosiveForce>(
        "DamageMovement_ExplosiveForce", {MovementVariable(Host::Vector2{5, 10}), MovementVariable(false), MovementVariable(1.0f),
                                          MovementVariable(5.0f), MovementVariable(c.fixed), MovementVariable(false)});
    hero.character->Damage(Hit(DamageType::PHYSICAL, c.direction));
    EXPECT_TRUE(hero.character->ActiveMovement() == &force);
    // No step has run yet, so these are the launch speeds set inside Damage, before gravity or
    // drag can change them.
    EXPECT_FLOAT_EQ(hero.character->Velocity().x, c.velocity.x);
    EXPECT_FLOAT_EQ(hero.character->Velocity().y, c.velocity.y);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE); // shown from the next frame
    Step();
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::HURT_NORMAL);
}

// Fixed: a hit of {3, -2} gives {-5, 10}, where only the sign of 3 counts and the upward 10 is
// kept whole. Scaled: {1, -0.5} against a force of {5, 10} gives {-5, 5}, each part multiplied and
// turned round.
INSTANTIATE_TEST_SUITE_P(Hits, ExplosiveForce,
                         ::testing::Values(ForceCase{"FixedFromPlusX", true, {3, -2}, {-5, 10}},
                                           ForceCase{"FixedFromMinusX", true, {-3, -2}, {5, 10}},
                                           ForceCase{"ScaledByTheDirection", false, {1, -0.5f}, {-5, 5}}));

TEST_F(DamageMovements, TheKnockBackDragsToZeroWithoutReversing) {
    Floor();
    auto& force = Hero<Kinetra::DamageMovement_ExplosiveForce>(
        "DamageMovement_ExplosiveForce", {MovementVariable(Host::Vector2{5, 10}), MovementVariable(false), MovementVariable(2.0f),
                                          MovementVariable(5.0f), MovementVariable(true), MovementVariable(false)});
    hero.character->Damage(Hit(DamageType::PHYSICAL, {1, 0}));
    // The launch speed is -5, so the first comparison in the loop already has a bound.
    float last = -5;
    // 100 frames are about 1.67 of the 2 seconds. The speed has to stay at or below 0 and never
    // drop below the previous frame's value, which rules out both overshooting into plus x and
    // speeding up again.
    for (int i = 0; i < 100; ++i) {
        Step();
        ASSERT_TRUE(hero.character->ActiveMovement() == &force);
        ASSERT_LE(hero.character->Velocity().x, 0) << "frame " << i;
        ASSERT_GE(hero.character->Velocity().x, last) << "frame " << i;
        last = hero.character->Velocity().x;
    }
    EXPECT_GT(last, -0.01f);
    // The loop's 100 frames count toward the total; about 20 more should remain before the timer
    // runs out.
    EXPECT_NEAR(HeldFor(force) + 100 * kDt, 2, 2 * kDt);
}

TEST_F(DamageMovements, CancelOnGroundedEndsTheKnockBackOnLandingWhileTheTimerRuns) {
    Floor();
    // A weak force of {2, 1} from 3 above the floor lands well before the 5 second timer, so only
    // the last slot can end the movement early.
    auto& force = Hero<Kinetra::DamageMovement_ExplosiveForce>(
        "DamageMovement_ExplosiveForce", {MovementVariable(Host::Vector2{2, 1}), MovementVariable(false), MovementVariable(5.0f),
                                          MovementVariable(5.0f), MovementVariable(true), MovementVariable(true)},
        3);
    hero.character->Damage(Hit(DamageType::PHYSICAL, {1, 0}));
    // The limit equals the timer, so the upper bound of 1.5 below cannot be met by the cap.
    const float held = HeldFor(force, 5);
    EXPECT_GT(held, 0.3f);
    EXPECT_LT(held, 1.5f);
    // The timer counts down from 5. At most 1.5 seconds were used, so more than 3 are left and it
    // was the landing that ended the movement.
    EXPECT_GT(force.explosionTimer, 3);
    EXPECT_TRUE(hero.character->RawGrounded());
}

TEST_F(DamageMovements, AKnockBackThroughTheDigitalAirMovementLosesItsSidewaysSpeed) {
    Floor();
    hero = MakeCharacter(engine(), {10, 1});
    // The set-up is written out because Hero adds no air movement, and the second slot of the
    // explosive force needs one to act on.
    auto& air = hero.object->AddComponent<Kinetra::AirMovement>();
    air.movementType = "AirMovement_Digital";
    air.movementData = {MovementVariable(5.0f), MovementVariable(2.0f), MovementVariable(), MovementVariable(false),
                        MovementVariable(1.0f), MovementVariable(0.1f), MovementVariable(false), MovementVariable(1.0f),
                        MovementVariable(false), MovementVariable(1)};
    auto& w = hero.object->AddComponent<Kinetra::DamageMovement>();
    w.movementType = "DamageMovement_ExplosiveForce";
    w.movementData = {MovementVariable(Host::Vector2{5, 10}), MovementVariable(true), MovementVariable(1.0f),
                      MovementVariable(5.0f), MovementVariable(true), MovementVariable(false)};
    Step(10);
    const float x = hero.object->Transform().Position().x;
    hero.character->Damage(Hit(DamageType::PHYSICAL, {1, 0}));
    // Ten frames are a sixth of a second, too short for the 1 second knock-back to end, so the
    // body is still under the damage movement.
    Step(10);
    EXPECT_TRUE(hero.character->ActiveMovement() == w.Implementation());
    // The air movement steers with no input: the thrown body rises but keeps its x.
    EXPECT_EQ(hero.character->Velocity().x, 0);
    EXPECT_NEAR(hero.object->Transform().Position().x, x, 1e-4f);
    // 1.8 is the standing height of the object's position: feet at 1 plus half of the 1.6 body.
    EXPECT_GT(hero.object->Transform().Position().y, 1.8f + 0.5f);
}

// ---- Per damage type

class PerDamageType : public DamageMovements {
protected:
    // The movement is added directly, without the wrapper, so its lists can be filled as fields.
    // They are set before the first Step, because a missing death list is already reported during
    // these ten frames.
    Kinetra::DamageMovement_AnimationPerDamageType& TypedHero(std::vector<Kinetra::DamageTypeToDamageAnimation> hurt,
                                                               std::vector<Kinetra::DamageTypeToDamageAnimation> death = {}) {
        Floor();
        hero = MakeCharacter(engine(), {10, 1});
        auto& m = hero.object->AddComponent<Kinetra::DamageMovement_AnimationPerDamageType>();
        m.damageAnimations = std::move(hurt);
        m.deathAnimations = std::move(death);
        Step(10);
        return m;
    }
};

struct TypeCase {
    const char* name;
    DamageType hit;
    // The animation and the length expected from the chosen entry; the two entries differ in both,
    // so picking the wrong one fails twice.
    AnimationState shown;
    float seconds;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class PerDamageTypeCases : public PerDamageType, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(PerDamageTypeCases, AHitPlaysTheEntryOfItsTypeOrTheNoneEntry) {
    const TypeCase& c = GetParam();
    // An entry holds the damage type, the animation, its length in seconds, whether gravity
    // applies and which rays collide.
    auto& m = TypedHero({{DamageType::NONE, AnimationState::HURT_LOW, 0.6f, false, RaycastType::ALL},
                         {DamageType::FIRE, AnimationState::HURT_HIGH, 0.3f, false, RaycastType::FOOT}});
    hero.character->Damage(Hit(c.hit));
    Step();
    EXPECT_EQ(hero.character->AnimationState(), c.shown);
    // The frame stepped before the animation check belongs to the animation and is added back.
    EXPECT_NEAR(HeldFor(m) + kDt, c.seconds, 1.5f * kDt);
}

// COLD has no entry of its own and so falls back to the NONE entry with its 0.6 seconds.
INSTANTIATE_TEST_SUITE_P(Types, PerDamageTypeCases,
                         ::testing::Values(TypeCase{"FirePlaysFire", DamageType::FIRE, AnimationState::HURT_HIGH, 0.3f},
                                           TypeCase{"ColdPlaysNone", DamageType::COLD, AnimationState::HURT_LOW, 0.6f},
                                           TypeCase{"NonePlaysNone", DamageType::NONE, AnimationState::HURT_LOW, 0.6f}));

TEST_F(PerDamageType, TheChosenEntrySetsGravityAndRays) {
    auto& m = TypedHero({{DamageType::FIRE, AnimationState::HURT_HIGH, 0.3f, false, RaycastType::FOOT}});
    // Gravity and rays are read straight after the call, so the entry must already be chosen
    // inside Damage.
    hero.character->Damage(Hit(DamageType::FIRE));
    EXPECT_FALSE(m.ShouldApplyGravity());
    EXPECT_EQ(m.ShouldDoBaseCollisions(), RaycastType::FOOT);
}

TEST_F(PerDamageType, WithAnEmptyListTheDeathIsThePlainDeathFallingWithEveryRay) {
    // The capture has to exist before TypedHero runs, because the warning is logged while the hero
    // starts up.
    Host::LogCapture log;
    auto& m = TypedHero({{DamageType::FIRE, AnimationState::HURT_HIGH, 0.3f, false, RaycastType::FOOT}});
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "No death animations specified."));
    // The hit is FIRE although the hurt list has a FIRE entry: a death must not borrow it, and the
    // gravity and rays below differ from that entry's.
    hero.character->Kill(Hit(DamageType::FIRE));
    Step();
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::DEATH);
    EXPECT_TRUE(m.ShouldApplyGravity());
    EXPECT_EQ(m.ShouldDoBaseCollisions(), RaycastType::ALL);
    // The whole limit comes back, so the 0.3 second hurt length does not end the death either.
    EXPECT_FLOAT_EQ(HeldFor(m, 2), 2);
}

// ---- Random animation

TEST_F(DamageMovements, ARandomAnimationComesFromItsListAndAnEmptyDeathListShowsDeath) {
    Floor();
    hero = MakeCharacter(engine(), {10, 1});
    auto& w = hero.object->AddComponent<Kinetra::DamageMovement>();
    w.movementType = "DamageMovement_RandomAnimation";
    w.movementData = {MovementVariable(0.5f), MovementVariable(false)};
    Step(10);
    auto& m = *dynamic_cast<Kinetra::DamageMovement_RandomAnimation*>(w.Implementation());
    // The implementation exists only after the steps above, so its list is filled late. The death
    // list is left empty for the end of the test.
    m.damagedStates = {AnimationState::HURT_BACK, AnimationState::HURT_HIGH};
    // The choice is random, so each hit only checks that the state is in the list; nothing
    // requires both states to turn up.
    for (int i = 0; i < 6; ++i) {
        hero.character->Damage(Hit());
        Step();
        const AnimationState s = hero.character->AnimationState();
        EXPECT_TRUE(s == AnimationState::HURT_BACK || s == AnimationState::HURT_HIGH);
        // Waits for control to return, so that the next hit starts a new animation on a free
        // character.
        HeldFor(m);
    }
    // With nothing to choose from, the movement has to show the plain hurt animation.
    m.damagedStates.clear();
    hero.character->Damage(Hit());
    Step();
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::HURT_NORMAL);
    HeldFor(m);

    hero.character->Kill(Hit());
    Step();
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::DEATH);
    EXPECT_FLOAT_EQ(HeldFor(m, 2), 2);
}

// ---- Settings

TEST_F(DamageMovements, SettingsOfAnyOtherLengthAreReportedAndTheEditorValuesKept) {
    Floor();
    struct Case {
        const char* type;
        // Each count is one off what the tests above pass: one too many for the first two types,
        // one too few for the other two.
        size_t slots;
    };
    for (const Case& c : {Case{"DamageMovement_AnimationOnly", 3}, Case{"DamageMovement_AnimationWithBobble", 2},
                          Case{"DamageMovement_ExplosiveForce", 5}, Case{"DamageMovement_RandomAnimation", 1}}) {
        // A new capture for each pass, so an error logged by one type cannot satisfy the check of
        // the next.
        Host::LogCapture log;
        hero = MakeCharacter(engine(), {10, 1});
        auto& w = hero.object->AddComponent<Kinetra::DamageMovement>();
        w.movementType = c.type;
        // Every slot holds 7, a value that would show up in the fields if the invalid settings
        // were applied.
        w.movementData.assign(c.slots, MovementVariable(7.0f));
        Step();
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Invalid movement data.")) << c.type;
        if (auto* only = dynamic_cast<Kinetra::DamageMovement_AnimationOnly*>(w.Implementation())) {
            // Still 1 and not 7, so the list was rejected as a whole and not read up to its usual
            // length.
            EXPECT_EQ(only->animationLength, 1.0f);
        }
        engine().Destroy(*hero.object);
        Step();
    }
}

} // namespace
