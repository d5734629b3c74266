// Settings that power-ups and event responses change by tag: set, add to and multiply every
// setting of one tag across a character's movements, with the excluded classes and the
// wrong-type warnings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/movement/ground_movement.hpp"
#include "framework/movements/air/air_movement_digital.hpp"
#include "framework/movements/air/air_movement_variable.hpp"
#include "framework/movements/ground/ground_movement_digital.hpp"
#include "framework/movements/ground/ground_movement_digital_with_run.hpp"
#include "framework/movements/ground/ground_movement_physics_with_run.hpp"
#include "host/core/log.hpp"
#include "support/air_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::MovementVariable;

// Start of the warning logged when a value's kind doesn't fit the setting. The attribute's name
// follows it, so the test matches this prefix and the closing words separately.
constexpr const char* kWrongType = "Tried to set wrong value type for named attribute ";

// Walk settings for the ground variants the tests use: speed 5 (run 8) for the digital walks; the
// physics walk accelerates at 40 up to 8 with friction 5 and walks at 4 without run.
std::vector<MovementVariable> GroundData(const std::string& type) {
    if (type == "GroundMovement_Digital") return {MovementVariable(5.0f)};
    // Values are read by position: friction 5 comes first, acceleration 40 sixth, top speed 8
    // seventh and walk speed 4 last. Reordering them would silently give the walk other settings.
    if (type == "GroundMovement_PhysicsWithRun")
        return {MovementVariable(5.0f), MovementVariable(false), MovementVariable(0.0f), MovementVariable(0.5f), MovementVariable(2.0f),
                MovementVariable(40.0f), MovementVariable(8.0f), MovementVariable(false), MovementVariable(4.0f)};
    // Any other type name ends up here with two values, walk speed then run speed, so a variant
    // with a different layout needs its own branch above.
    return {MovementVariable(5.0f), MovementVariable(8.0f)};
}

// A character on flat ground with the fixture's walk and jump and the wrapped variants named in
// `ground` and `air` (air in list order: the last one is the default).
struct Tagged {
    Host::TestScene scene;
    TestCharacter hero;

    // Builds the level and hero first, then adds a wrapper per name, giving it its type and data
    // before the single step at the end. `canDoubleJump` is the starting value for all the air
    // variants.
    Tagged(std::vector<std::string> ground, std::vector<std::string> air, bool canDoubleJump = false) {
        // The floor is 20 units long and the hero starts at x 2, which leaves room for the walks
        // below: 10 units a second for half a second ends near x 7.
        BuildRows(scene.GetEngine(), {"####################"});
        hero = MakeCharacter(scene.GetEngine(), {2, 1});
        for (const std::string& type : ground) {
            auto& w = hero.object->AddComponent<Kinetra::GroundMovement>();
            w.MovementType(type);
            w.MovementData(GroundData(type));
        }
        for (const std::string& type : air) {
            auto& w = hero.object->AddComponent<Kinetra::AirMovement>();
            w.MovementType(type);
            const bool digital = type == "AirMovement_Digital";
            // Starting from the class's own defaults keeps the other settings at known values,
            // such as air speed 5 and jump height 2, which the expected results are worked out
            // from.
            std::vector<MovementVariable> data =
                digital ? Kinetra::AirMovement_Digital::DefaultMovementData() : Kinetra::AirMovement_Variable::DefaultMovementData();
            // The two classes keep this setting at different positions, so the index has to come
            // from the same class as the data.
            data[digital ? Kinetra::AirMovement_Digital::CanDoubleJumpIndex : Kinetra::AirMovement_Variable::CanDoubleJumpIndex]
                .boolValue = canDoubleJump;
            // Fixes the starting count at 1, the value the refused calls further down are expected
            // to leave in place.
            if (digital) data[Kinetra::AirMovement_Digital::MaxDoubleJumpCountIndex].intValue = 1;
            w.MovementData(std::move(data));
        }
        // The wrappers create their variants once the character has started, so without this step
        // there would be no concrete movement to look up or to change by tag.
        scene.Step();
    }
    // Ask for the concrete variant, not its wrapper: the settings under test are fields of the
    // variant, which sits on the hero's own object.
    template <class T>
    T& One() {
        T* t = hero.object->GetComponent<T>();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    template <class T>
    std::vector<T*> All() {
        return hero.object->GetComponents<T>();
    }
    Kinetra::Character& character() { return *hero.character; }
};

// Unlike the numeric settings, a bool takes a value of any kind without a warning. A float 0 and
// an empty value both count as true; just the integer 0 and false itself turn it off.
TEST(TaggedProperties, ABoolSettingTakesFalseOnlyFromABoolOrAZeroInteger) {
    struct Case {
        const char* name;
        Kinetra::TaggedValue value;
        bool before;
        bool after;
    } cases[] = {
        {"integer 0", 0, true, false},
        {"integer 2", 2, false, true},
        {"float 0", 0.0f, false, true},
        {"bool false", false, true, false},
        {"none", Kinetra::TaggedValue{}, false, true},
    };
    for (const Case& c : cases) {
        // Each case starts from the opposite of its expected result, so a call that did nothing
        // would fail.
        Tagged t({}, {"AirMovement_Digital", "AirMovement_Variable"}, c.before);
        Host::LogCapture log;
        t.character().SetTaggedProperty("canDoubleJump", c.value);
        EXPECT_EQ(t.One<Kinetra::AirMovement_Digital>().canDoubleJump, c.after) << c.name;
        EXPECT_EQ(t.One<Kinetra::AirMovement_Variable>().canDoubleJump, c.after) << c.name;
        EXPECT_TRUE(log.Lines().empty()) << c.name;
    }
}

TEST(TaggedProperties, AgilityTimesTwoDoublesSpeedsAndJumpHeights) {
    Tagged t({"GroundMovement_Digital"}, {"AirMovement_Digital"});
    t.character().MultiplyTaggedProperty("agility", 2);
    auto& air = t.One<Kinetra::AirMovement_Digital>();
    EXPECT_FLOAT_EQ(t.One<Kinetra::GroundMovement_Digital>().speed, 10);
    EXPECT_FLOAT_EQ(air.airSpeed, 10);
    EXPECT_FLOAT_EQ(air.jumpHeight, 4);
    EXPECT_FLOAT_EQ(air.doubleJumpHeight, 4);

    // and the character walks at the new speed
    t.hero.input->horizontal = 1;
    // The hero also carries the fixture's plain walk at speed 5. Half a second at the doubled
    // speed covers 5 units, while 5 a second would cover 2.5, well outside the tolerance, so this
    // also shows that the tagged walk is the one in control.
    const float x = t.hero.object->Transform().Position().x;
    t.scene.RunFor(0.5f);
    EXPECT_NEAR(t.hero.object->Transform().Position().x - x, 5, 0.25f);
}

TEST(TaggedProperties, AgilityTimesTwoSpeedsUpThePhysicsWalkButLeavesItsFriction) {
    Tagged t({"GroundMovement_PhysicsWithRun"}, {"AirMovement_Digital"});
    t.character().MultiplyTaggedProperty("agility", 2);
    auto& walk = t.One<Kinetra::GroundMovement_PhysicsWithRun>();
    EXPECT_FLOAT_EQ(walk.acceleration, 80);
    EXPECT_FLOAT_EQ(walk.maxSpeed, 16);
    EXPECT_FLOAT_EQ(walk.walkSpeed, 8);
    EXPECT_FLOAT_EQ(walk.friction, 5);

    // the walk without run now levels off at the doubled walk speed
    t.hero.input->horizontal = 1;
    // At acceleration 80 a speed of 8 takes about a tenth of a second, so one second is ample to
    // level off. With run not pressed the limit is the walk speed, 4 x 2 = 8, not the maximum of
    // 16.
    t.scene.RunFor(1.0f);
    EXPECT_FLOAT_EQ(t.hero.character->Velocity().x, 8);

    // Friction stayed at 5 above because it doesn't carry the agility tag; its own tag does reach
    // it.
    t.character().SetTaggedProperty("friction", 2.5f);
    EXPECT_FLOAT_EQ(walk.friction, 2.5f);
}

// The walk speed goes from 5 to 10 and the run speed from 8 to 16. A speed of 5 would mean the
// base's tags were missed, and 20 that they were applied twice.
TEST(TaggedProperties, ADerivedClassCarriesTheTagsOfItsBaseAsWellAsItsOwn) {
    Tagged t({"GroundMovement_DigitalWithRun"}, {"AirMovement_Digital"});
    t.character().MultiplyTaggedProperty("groundSpeedLimit", 2);
    auto& run = t.One<Kinetra::GroundMovement_DigitalWithRun>();
    EXPECT_FLOAT_EQ(run.speed, 10);
    EXPECT_FLOAT_EQ(run.runSpeed, 16);
}

TEST(TaggedProperties, AnExcludedClassKeepsItsValueWhileOthersChange) {
    Tagged t({}, {"AirMovement_Digital", "AirMovement_Variable"});
    // Exclusion goes by class, so the digital movement keeps both its heights. A tag need not
    // share its field's name: here "jumpHeight" sets the variable movement's `maxJumpHeight`.
    t.character().SetTaggedProperty("jumpHeight", 3.0f, {&Host::ClassInfoFor<Kinetra::AirMovement_Digital>()});
    EXPECT_FLOAT_EQ(t.One<Kinetra::AirMovement_Digital>().jumpHeight, Kinetra::AirMovement_Digital::DefaultJumpHeight);
    EXPECT_FLOAT_EQ(t.One<Kinetra::AirMovement_Digital>().doubleJumpHeight, Kinetra::AirMovement_Digital::DefaultDoubleJumpHeight);
    EXPECT_FLOAT_EQ(t.One<Kinetra::AirMovement_Variable>().maxJumpHeight, 3);
}

// Tries all three operations, since a tag nobody carries is silently ignored, unlike a value of
// the wrong kind, which logs a warning.
TEST(TaggedProperties, AnUnknownTagChangesNothingAndSaysNothing) {
    Tagged t({"GroundMovement_Digital"}, {"AirMovement_Digital"});
    Host::LogCapture log;
    t.character().AddToTaggedProperty("noSuchTag", 1);
    t.character().MultiplyTaggedProperty("noSuchTag", 3);
    t.character().SetTaggedProperty("noSuchTag", 1.0f);
    EXPECT_FLOAT_EQ(t.One<Kinetra::GroundMovement_Digital>().speed, 5);
    EXPECT_FLOAT_EQ(t.One<Kinetra::AirMovement_Digital>().airSpeed, 5);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TaggedProperties, AValueOfTheWrongKindIsRefusedWithAWarning) {
    struct Case {
        const char* name;
        std::function<void(Kinetra::Character&)> call;
        bool canDoubleJump;
        int maxDoubleJumpCount;
        float jumpHeight;
        bool warned;
    } cases[] = {
        {"an int into an int setting", [](Kinetra::Character& c) { c.SetTaggedProperty("maxDoubleJumpCount", 3); }, false, 3, 2, false},
        {"a float into an int setting", [](Kinetra::Character& c) { c.SetTaggedProperty("maxDoubleJumpCount", 3.0f); }, false, 1, 2,
         true},
        {"an int into a float setting", [](Kinetra::Character& c) { c.SetTaggedProperty("doubleJumpHeight", 3); }, false, 1, 2, true},
        {"none into a float setting", [](Kinetra::Character& c) { c.SetTaggedProperty("doubleJumpHeight", {}); }, false, 1, 2, true},
        {"adding to a bool", [](Kinetra::Character& c) { c.AddToTaggedProperty("canDoubleJump", 1); }, false, 1, 2, true},
        {"multiplying an int", [](Kinetra::Character& c) { c.MultiplyTaggedProperty("maxDoubleJumpCount", 2); }, false, 1, 2, true},
        {"adding to a float", [](Kinetra::Character& c) { c.AddToTaggedProperty("jumpHeight", 0.5f); }, false, 1, 2.5f, false},
    };
    for (const Case& c : cases) {
        Tagged t({}, {"AirMovement_Digital"});
        // Capturing starts after the character is built, so that messages from its setup don't
        // count towards the case.
        Host::LogCapture log;
        c.call(t.character());
        auto& air = t.One<Kinetra::AirMovement_Digital>();
        EXPECT_EQ(air.canDoubleJump, c.canDoubleJump) << c.name;
        EXPECT_EQ(air.maxDoubleJumpCount, c.maxDoubleJumpCount) << c.name;
        EXPECT_FLOAT_EQ(air.jumpHeight, c.jumpHeight) << c.name;
        // Looks through all captured lines for one with both the expected start and end, so
        // unrelated messages don't matter. Accepted calls must leave no such line.
        bool warned = false;
        for (const auto& line : log.Lines())
            warned = warned || (line.level == Host::LogLevel::Warning && line.text.starts_with(kWrongType) &&
                                line.text.ends_with(" this may cause crashes in builds"));
        EXPECT_EQ(warned, c.warned) << c.name;
    }
}

TEST(TaggedProperties, TwoMovementsOfOneClassEachTakeAMultiplicationTwice) {
    // The setting is listed once per movement carrying it, and each listing reaches both.
    Tagged t({"GroundMovement_Digital", "GroundMovement_Digital"}, {"AirMovement_Digital"});
    // Two listings, each doubling both walks, give 5 x 2 x 2 = 20. The tag also covers the air
    // speed, which is listed once and goes from 5 to 10.
    t.character().MultiplyTaggedProperty("speedLimit", 2);
    const auto grounds = t.All<Kinetra::GroundMovement_Digital>();
    // Stops the test here if a walk is missing, since the loop below would pass without checking
    // anything on an empty list.
    ASSERT_EQ(grounds.size(), 2u);
    for (auto* g : grounds) EXPECT_FLOAT_EQ(g->speed, 20);
    EXPECT_FLOAT_EQ(t.One<Kinetra::AirMovement_Digital>().airSpeed, 10) << "one air movement: doubled once";
}

} // namespace
