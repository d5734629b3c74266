// Which movement gets control, in which order, and the configuration errors of a character.
#include <gtest/gtest.h>

#include "framework/combat/basic_attacks.hpp"
#include "framework/core/movement/air_movement.hpp"
#include "framework/core/movement/ground_movement.hpp"
#include "framework/core/movement/special_movement.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "support/character_fixture.hpp"

namespace {

using namespace TestSupport;

// One log shared by the whole file, so entries pile up across rigs and tests. Each check on it
// needs a clear just before the step it measures, or start-up calls would turn up in the expected
// list.
std::vector<std::string> calls;

// Movements that want control when told to, and record the control calls they get.
template <class Base>
struct Probe : Direct<Base> {
    // Prefix of each log entry; it tells the two GroundProbes of a rig apart, as in "groundA.gain"
    // and "groundB.gain".
    std::string label;
    bool wants = false;
    // Handed back by ForceMaintainControl: while it is true, a special movement that wants control
    // does not get it. An attack can still start beside the movement.
    bool insist = false;
    void GainControl() override { calls.push_back(label + ".gain"); }
    void LosingControl() override { calls.push_back(label + ".lose"); }
    bool ForceMaintainControl() override { return insist; }
};
struct GroundProbe : Probe<Kinetra::GroundMovement> {
    bool WantsGroundControl() override { return wants; }
};
// Jumping and plain air control are separate requests, so a test can raise jump while wants stays
// false. DoJump logs the start and moves nothing.
struct AirProbe : Probe<Kinetra::AirMovement> {
    bool jump = false;
    bool WantsJump() override { return jump; }
    bool WantsAirControl() override { return wants; }
    void DoJump() override { calls.push_back(label + ".jump"); }
};
struct SpecialProbe : Probe<Kinetra::SpecialMovement> {
    bool WantsSpecialMove() override { return wants; }
    void DoSpecialMove() override { calls.push_back(label + ".special"); }
};
struct AttackProbe : Kinetra::BasicAttacks {
    // an attack system placed directly: the base Init assigns references and returns itself
    bool wants = false, takesControl = false, attacking = false;
    bool WantsAttack() override { return wants; }
    // The result decides who is in control afterwards: true makes the attack the active movement,
    // false lets it run beside the current one. attacking is set here and never reset, so a probe
    // that has started once counts as busy for the rest of its life.
    bool Attack() override {
        calls.push_back("attack.start");
        attacking = true;
        return takesControl;
    }
    bool IsAttacking() const override { return attacking; }
};
// A wrapper finds its class through these registered names. The tests give movementType as
// "TestWalk" while the class is registered as "Kinetra::TestWalk", so the short name has to
// resolve to the prefixed one.
HOST_TEST_REGISTER(GroundProbe, "Tests::GroundProbe");
HOST_TEST_REGISTER(WalkMovement, "Kinetra::TestWalk");

// A registered class that is no movement; it counts the creation hooks it gets.
int notMovementsCreated = 0;
// Registered under the same prefix as the walk movement, so its name resolves and the refusal has
// to come from the type check, not from a failed lookup.
struct NotAMovement : Host::Component {
    void OnCreate() override { ++notMovementsCreated; }
};
HOST_TEST_REGISTER(NotAMovement, "Kinetra::TestNotAMovement");

// Plain pointers to components that live in the scene's engine; a Rig is valid no longer than the
// scene it was made in.
struct Rig {
    Host::GameObject* object;
    Kinetra::Character* character;
    GroundProbe* groundA;
    SpecialProbe* special;
    AirProbe* air;
    GroundProbe* groundB;
    AttackProbe* attack;
};

// The order of the AddComponent calls is the list order the tests rely on: groundA, special, air,
// groundB. Moving one of them changes both who wins and which ground movement is the default.
Rig MakeRig(Host::Engine& e) {
    Rig r{};
    e.BeginBatch();
    auto& o = e.CreateObject("Rig");
    o.AddComponent<ScriptedInput>();
    // There is no ground in the scene. Zero gravity keeps the character from gathering speed while
    // the tests step through the control changes.
    o.AddComponent<Kinetra::Gravity>().gravity = 0;
    o.AddComponent<Kinetra::BaseCollisions>();
    r.character = &o.AddComponent<Kinetra::Character>();
    r.attack = &o.AddComponent<AttackProbe>();
    r.groundA = &o.AddComponent<GroundProbe>();
    r.groundA->label = "groundA";
    r.special = &o.AddComponent<SpecialProbe>();
    r.special->label = "special";
    r.air = &o.AddComponent<AirProbe>();
    r.air->label = "air";
    r.groundB = &o.AddComponent<GroundProbe>();
    r.groundB->label = "groundB";
    e.EndBatch();
    r.object = &o;
    return r;
}

class Arbitration : public ::testing::Test {
protected:
    // The first step already hands control to the air probe, which leaves entries in the log.
    // Clearing them lets each test begin with an empty log and the air movement active.
    void SetUp() override {
        rig = MakeRig(scene.GetEngine());
        scene.Step(); // starts and initialises the character
        calls.clear();
    }
    Host::TestScene scene;
    Rig rig;
};

TEST_F(Arbitration, TheLastGroundMovementIsTheDefaultAndControlGoesInListOrder) {
    // Both ground probes qualify; groundB wins the default because it was added last.
    EXPECT_EQ(rig.character->DefaultGroundMovement(), rig.groundB);
    EXPECT_EQ(rig.character->DefaultAirMovement(), rig.air);
    // it starts on the default ground movement; with nothing wanting control and no ground
    // below, the default air movement took over in the first frame
    EXPECT_EQ(rig.character->ActiveMovement(), rig.air);

    // the special movement comes before the ground movement that sits earlier in the list:
    // list order first, family order within each movement
    calls.clear();
    // Both requests are raised in the same frame. groundA sits before special in the list, so it
    // wins, and special is not even started: the log holds nothing but the hand-over from air to
    // groundA.
    rig.groundA->wants = true;
    rig.special->wants = true;
    scene.Step();
    EXPECT_EQ(rig.character->ActiveMovement(), rig.groundA);
    EXPECT_EQ(calls, (std::vector<std::string>{"air.lose", "groundA.gain"}));

    calls.clear();
    // special still wants control from the step before, so withdrawing groundA's request is enough
    // to let it win. It gets DoSpecialMove in place of GainControl, hence no "special.gain" in the
    // log.
    rig.groundA->wants = false;
    scene.Step();
    // a winning special movement starts itself before the old one loses control
    EXPECT_EQ(rig.character->ActiveMovement(), rig.special);
    EXPECT_EQ(calls, (std::vector<std::string>{"special.special", "groundA.lose"}));
}

TEST_F(Arbitration, AJumpWhileInTheAirJumpsAgainWithoutControlCalls) {
    // The rig starts with the air movement active. groundA has to take over first, or the jump
    // would have no other movement to take control from and "groundA.lose" could not appear.
    rig.groundA->wants = true;
    scene.Step();
    rig.groundA->wants = false;
    calls.clear();
    // The flag stays raised over both steps. The first jump takes control from groundA, which
    // loses it before the jump starts; the second finds air already active, so the jump repeats
    // with no lose or gain around it.
    rig.air->jump = true;
    scene.Step();
    EXPECT_EQ(rig.character->ActiveMovement(), rig.air);
    EXPECT_EQ(calls, (std::vector<std::string>{"groundA.lose", "air.jump"}));
    calls.clear();
    scene.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"air.jump"}));
}

TEST_F(Arbitration, AttacksComeFirstAndAnInsistingMovementKeepsControl) {
    rig.groundA->wants = true;
    scene.Step();
    ASSERT_EQ(rig.character->ActiveMovement(), rig.groundA);
    calls.clear();

    // an attack beside the movement starts, and the insisting movement still keeps control
    rig.groundA->insist = true;
    // special would win this frame if groundA did not insist. Its missing entry in the log shows
    // that insisting blocks the start itself, not just the change of active movement.
    rig.special->wants = true;
    rig.attack->wants = true;
    scene.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"attack.start"}));
    EXPECT_EQ(rig.character->ActiveMovement(), rig.groundA);

    // an attack that takes control replaces the movement... but only one attack runs at a time
    calls.clear();
    // The probe still reports IsAttacking from the step before, so Attack is not called again and
    // the new takesControl value is never read. groundA goes on insisting, which keeps special out
    // as well, and the log stays empty.
    rig.attack->takesControl = true;
    scene.Step();
    EXPECT_TRUE(calls.empty());

    // The first rig's attack can't be started a second time, so the case where an attack takes
    // control needs a new rig. There the air movement is active after the first step, which is why
    // "air.lose" follows the start.
    Host::TestScene fresh;
    Rig other = MakeRig(fresh.GetEngine());
    fresh.Step();
    calls.clear();
    other.attack->wants = true;
    other.attack->takesControl = true;
    fresh.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"attack.start", "air.lose"}));
    EXPECT_EQ(other.character->ActiveMovement(), other.attack);
}

TEST(CharacterSetup, ConfigurationErrorsAreLoggedAndDisableTheCharacter) {
    // Every step of the set-up runs: an error after a fatal one is still reported.
    struct Case {
        const char* name;
        bool gravity, collisions;
        // Counts movements of either kind: 1 adds a GroundProbe, 2 adds an AirProbe as well.
        int grounds;
        bool input;
        // Texts that must appear among the logged errors. Others may appear too without failing
        // the case, so a row does not prove that an error is absent.
        std::vector<const char*> expected;
    } cases[] = {
        {"one movement", true, true, 1, true,
         {"A character must have at least two Movements",
          "Major configuration error, aborting: A character must have a default ground movement"}},
        {"no gravity", false, true, 2, true, {"A character must have a Gravity"}},
        {"no collisions", true, false, 2, true, {"A character must have a BaseCollisions"}},
        {"one movement and no input", true, true, 1, false,
         {"A character must have at least two Movements",
          "Major configuration error, aborting: A character must have a default ground movement",
          "Major configuration error, aborting: A character must have a default air movement",
          "Major configuration error, aborting: The character doesn't have an assigned Input and no Inputs could be found in the scene."}},
        {"no gravity and no input", false, true, 2, false,
         {"A character must have a Gravity",
          "Major configuration error, aborting: The character doesn't have an assigned Input and no Inputs could be found in the scene."}},
    };
    // Scene and log capture are made anew for each row, so an error logged by one configuration
    // can't satisfy the next one.
    for (const auto& c : cases) {
        Host::TestScene scene;
        Host::LogCapture log;
        auto& e = scene.GetEngine();
        e.BeginBatch();
        auto& o = e.CreateObject("Broken");
        if (c.input) o.AddComponent<ScriptedInput>();
        if (c.gravity) o.AddComponent<Kinetra::Gravity>();
        if (c.collisions) o.AddComponent<Kinetra::BaseCollisions>();
        auto& ch = o.AddComponent<Kinetra::Character>();
        if (c.grounds >= 1) o.AddComponent<GroundProbe>();
        if (c.grounds >= 2) o.AddComponent<AirProbe>();
        e.EndBatch();
        scene.Step(3);
        for (const char* text : c.expected) EXPECT_TRUE(log.Contains(Host::LogLevel::Error, text)) << c.name << ": " << text;
        EXPECT_FALSE(ch.Enabled()) << c.name;
    }
}

TEST(CharacterSetup, AWrapperCreatesItsVariantByNameOrReportsWhyNot) {
    Host::TestScene scene;
    Host::LogCapture log;
    auto& e = scene.GetEngine();
    e.BeginBatch();
    auto& o = e.CreateObject("Wrapped");
    o.AddComponent<ScriptedInput>();
    o.AddComponent<Kinetra::Gravity>();
    o.AddComponent<Kinetra::BaseCollisions>();
    auto& ch = o.AddComponent<Kinetra::Character>();
    auto& wrapper = o.AddComponent<Kinetra::GroundMovement>(); // no type: no movement at this index
    auto& missing = o.AddComponent<Kinetra::AirMovement>();
    // The unknown name gives two messages, one from the class check and one from the failed
    // creation. Set-up then still reports the missing default ground movement, which disables the
    // character.
    missing.movementType = "NoSuchMovement";
    e.EndBatch();
    scene.Step(2);
    EXPECT_TRUE(log.Contains("No movement type selected"));
    EXPECT_TRUE(log.Contains("Provided class is not a Movement class: NoSuchMovement"));
    EXPECT_TRUE(log.Contains("Unable to create movement of type: NoSuchMovement"));
    EXPECT_TRUE(log.Contains("Major configuration error, aborting: A character must have a default ground movement"));
    EXPECT_FALSE(ch.Enabled());
    (void)wrapper;

    // a disabled wrapper of a known variant creates it disabled, as a sibling component
    Host::TestScene scene2;
    auto hero = MakeCharacter(scene2.GetEngine(), {0, 5});
    auto& w2 = hero.object->AddComponent<Kinetra::GroundMovement>();
    w2.movementType = "TestWalk";
    w2.Enabled(false);
    // Init returns the created variant, not the wrapper it was called on, so the checks below look
    // at the new component. The wrapper was disabled beforehand to show that its enabled state
    // carries over.
    Kinetra::Movement* made = w2.Init(hero.character);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<WalkMovement*>(made), nullptr);
    EXPECT_FALSE(made->Enabled());
    EXPECT_EQ(&made->GameObject(), hero.object);
}

TEST(CharacterSetup, AWrapperNamingAClassThatIsNoMovementNeverAttachesIt) {
    Host::TestScene scene;
    Host::LogCapture log;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 5});
    auto& wrapper = hero.object->AddComponent<Kinetra::GroundMovement>();
    wrapper.movementType = "TestNotAMovement";
    // The counter is global, so it is reset just before Init. Zero afterwards, together with the
    // failed GetComponent, shows that the class is refused before an instance is attached, not
    // attached and then removed.
    notMovementsCreated = 0;
    EXPECT_EQ(wrapper.Init(hero.character), nullptr);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Provided class is not a Movement class: TestNotAMovement"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Unable to create movement of type: TestNotAMovement"));
    EXPECT_EQ(notMovementsCreated, 0);
    EXPECT_EQ(hero.object->GetComponent<NotAMovement>(), nullptr);
}

TEST(AnimationEvents, RaisedOncePerChangeWithTheReusedRecord) {
    Host::TestScene scene;
    BuildRows(scene.GetEngine(), {"##########"});
    auto hero = MakeCharacter(scene.GetEngine(), {2, 1});
    // Pairs of new state and previous state, copied inside the handler because the record is
    // overwritten by later events.
    std::vector<std::pair<Kinetra::AnimationState, Kinetra::AnimationState>> seen;
    const Kinetra::AnimationEventArgs* record = nullptr;
    bool sameRecord = true;
    auto c = hero.character->ChangeAnimationState.Subscribe([&](Host::Object* sender, const Kinetra::AnimationEventArgs& a) {
        EXPECT_EQ(sender, hero.character);
        if (record && record != &a) sameRecord = false;
        record = &a;
        seen.emplace_back(a.State, a.PreviousState);
    });
    scene.Step(10);
    // Ten idle frames raise nothing, pressing right gives (WALK, IDLE) and letting go gives (IDLE,
    // WALK): two events in thirty frames, since a state that merely continues raises none.
    hero.input->horizontal = 1;
    scene.Step(10);
    hero.input->horizontal = 0;
    scene.Step(10);
    using S = Kinetra::AnimationState;
    EXPECT_EQ(seen, (std::vector<std::pair<S, S>>{{S::WALK, S::IDLE}, {S::IDLE, S::WALK}}));
    EXPECT_TRUE(sameRecord);

    hero.character->AddAnimationOverride(std::string("Skate"));
    // Read through the pointer kept from an earlier event. This works because the character reuses
    // one record; a listener that needs an old value must copy it.
    EXPECT_EQ(record->OverrideState, std::optional<std::string>("Skate"));
    // Removing a name that is not the current override leaves "Skate" in place.
    hero.character->RemoveAnimationOverride("Other");
    EXPECT_EQ(hero.character->OverrideState(), std::optional<std::string>("Skate"));
    hero.character->RemoveAnimationOverride("");
    EXPECT_FALSE(hero.character->OverrideState());
}

TEST(CharacterVelocity, OnlyTheVerticalSpeedIsClampedAndForcedAnimationsNeedTime) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    scene.Step();
    // -20 is cut to -15 by the setter itself, before a step runs, while -40 on the x axis passes
    // unchanged.
    hero.character->SetVelocityY(-20);
    EXPECT_FLOAT_EQ(hero.character->Velocity().y, -15);
    hero.character->SetVelocityX(-40);
    EXPECT_FLOAT_EQ(hero.character->Velocity().x, -40);
    // A duration of 0 has run out by the next step, so DEATH never shows there. With 0.5 s, one
    // frame later most of the time is left and it does.
    hero.character->ForceAnimation(Kinetra::AnimationState::DEATH, 0);
    scene.Step();
    EXPECT_NE(hero.character->AnimationState(), Kinetra::AnimationState::DEATH);
    hero.character->ForceAnimation(Kinetra::AnimationState::DEATH, 0.5f);
    scene.Step();
    EXPECT_EQ(hero.character->AnimationState(), Kinetra::AnimationState::DEATH);
}

TEST(CharacterPause, NothingHappensWhileTheClockIsPaused) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    // Five frames of free fall come first, so the character is already moving when the clock
    // stops. Had it been at rest, standing still for 30 frames would prove nothing.
    scene.Step(5);
    Host::Vector3 before = hero.object->Transform().Position();
    Kinetra::TimeManager::Instance()->Pause(false);
    scene.Step(30);
    EXPECT_EQ(hero.object->Transform().Position(), before);
    Kinetra::TimeManager::Instance()->UnPause(false);
    scene.Step();
    EXPECT_LT(hero.object->Transform().Position().y, before.y);
}

} // namespace
