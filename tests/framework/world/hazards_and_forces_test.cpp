// Hazards, wind, flippable gravity and the force applier, as a level designer places them.
#include <gtest/gtest.h>

#include "framework/combat/enemy.hpp"
#include "framework/world/flippable_gravity.hpp"
#include "framework/world/force_applier.hpp"
#include "framework/world/hazard.hpp"
#include "framework/world/trigger.hpp"
#include "framework/world/wind_affector.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collision2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "support/world_fixture.hpp"

HOST_TEST_REGISTER(TestSupport::CountingHurtBox, "TestSupport::CountingHurtBox");
HOST_TEST_REGISTER(TestSupport::ActionInput, "TestSupport::ActionInput");

namespace {

using namespace TestSupport;

// The first three flags set up the hazard and the last two give the outcome. The name becomes the
// test's suffix, so GoogleTest needs it unique and free of spaces.
struct HazardCase {
    const char* name;
    bool oneShot;
    bool damageCharacters;
    bool damageEnemies;
    bool characterHit; // the character's hurt box is hurt at all
    bool enemyHit;
};

void PrintTo(const HazardCase& c, std::ostream* os) {
    *os << c.name;
}

class HazardTouch : public testing::TestWithParam<HazardCase> {};

// A hazard over one object that carries a character's and an enemy's hurt box; a second
// character's hurt box enters later.
TEST_P(HazardTouch, HurtsTheKindsItIsSetFor) {
    const HazardCase& c = GetParam();
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto hero = MakeCharacter(e, {0, 50});
    auto other = MakeCharacter(e, {10, 50});
    auto& enemyObject = e.CreateObject("Enemy");
    enemyObject.Transform().Position({20, 50, 0});
    auto& enemy = enemyObject.AddComponent<Kinetra::Enemy>();

    auto& hazardObject = e.CreateObject("Spikes");
    hazardObject.Transform().Position({0, 0, 0});
    auto& area = hazardObject.AddComponent<Host::BoxCollider2D>();
    area.Size({2, 2});
    area.IsTrigger(true);
    auto& hazard = hazardObject.AddComponent<Kinetra::Hazard>();
    hazard.oneShot = c.oneShot;
    hazard.damageCharacters = c.damageCharacters;
    hazard.damageEnemies = c.damageEnemies;
    hazard.damageAmount = 2;
    hazard.damageType = Kinetra::DamageType::FIRE;
    hazard.Init();

    auto& boxes = e.CreateObject("Boxes");
    // With colliders centred on their objects, this box spans x 0.25 to 0.75 and y 0 to 0.5,
    // inside the hazard's -1 to 1 square. Both hurt boxes share the one collider, so a single
    // contact offers the hazard both kinds of victim.
    boxes.Transform().Position({0.5f, 0.25f, 0});
    boxes.AddComponent<Host::BoxCollider2D>().Size({0.5f, 0.5f});
    auto& heroBox = boxes.AddComponent<CountingHurtBox>();
    heroBox.mob = hero.character;
    auto& enemyBox = boxes.AddComponent<CountingHurtBox>();
    enemyBox.mob = &enemy;

    scene.RunFor(0.5f); // 25 physics steps inside
    EXPECT_EQ(heroBox.hits > 0, c.characterHit);
    EXPECT_EQ(enemyBox.hits > 0, c.enemyHit);
    if (c.oneShot) {
        // The shot is spent per contact, not per hurt box: OneShotBoth expects 2 hits, one on each
        // box. The sum also catches a repeat hit on a later step.
        EXPECT_EQ(heroBox.hits + enemyBox.hits,
                  c.characterHit && c.enemyHit ? 2 : (c.characterHit || c.enemyHit ? 1 : 0));
    } else {
        if (c.characterHit) {
            // The bound is 20, not 25, so contact registered a few steps late still passes while a
            // hazard that hits just on entry fails.
            EXPECT_GE(heroBox.hits, 20) << "every physics step of the stay hits again";
        }
        if (c.enemyHit) {
            EXPECT_GE(enemyBox.hits, 20);
        }
    }
    if (c.characterHit) {
        EXPECT_EQ(heroBox.last.Amount(), 2);
        EXPECT_EQ(heroBox.last.DamageType(), Kinetra::DamageType::FIRE);
        // The difference (0, 0) - (0.5, 0.25) is passed on as it is, about 0.56 long, and not
        // scaled to a unit vector.
        EXPECT_NEAR(heroBox.last.Direction().x, -0.5f, 1e-4f); // hazard minus victim
        EXPECT_NEAR(heroBox.last.Direction().y, -0.25f, 1e-4f);
    }

    // a different character entering later: a fired one-shot hazard stays quiet
    auto& late = e.CreateObject("Late");
    // This box spans x -0.75 to -0.25, so it overlaps the hazard but not the first box.
    late.Transform().Position({-0.5f, 0, 0});
    late.AddComponent<Host::BoxCollider2D>().Size({0.5f, 0.5f});
    auto& lateBox = late.AddComponent<CountingHurtBox>();
    lateBox.mob = other.character;
    scene.RunFor(0.1f);
    const bool fired = c.characterHit || c.enemyHit;
    // The newcomer is hurt when characters are a target and the one shot hasn't been used.
    // CharactersOnly gives a hit, OneShotCharacters gives none because the first contact used it,
    // and OneShotEnemies gives none on both counts.
    EXPECT_EQ(lateBox.hits > 0, c.damageCharacters && !(c.oneShot && fired));
}

INSTANTIATE_TEST_SUITE_P(Table, HazardTouch,
                         testing::Values(HazardCase{"CharactersOnly", false, true, false, true, false},
                                         HazardCase{"EnemiesOnly", false, false, true, false, true},
                                         HazardCase{"Both", false, true, true, true, true},
                                         HazardCase{"Neither", false, false, false, false, false},
                                         HazardCase{"OneShotCharacters", true, true, false, true, false},
                                         HazardCase{"OneShotEnemies", true, false, true, false, true},
                                         HazardCase{"OneShotBoth", true, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected value is acceleration * (1 - distance / fadeWithDistance), held at zero from the
// fade distance outward. With 2 and 4 as set below, distance 2 gives 2 * (1 - 0.5) = 1, and
// distance 5 gives 0 instead of -0.5.
struct WindCase {
    float distance;
    float expectedAcceleration;
};
void PrintTo(const WindCase& c, std::ostream* os) {
    *os << "d=" << c.distance;
}

class WindFade : public testing::TestWithParam<WindCase> {};

TEST_P(WindFade, FadesWithDistanceFromItsCentre) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto hero = MakeCharacter(e, {GetParam().distance, 20});
    auto& windObject = e.CreateObject("Wind");
    auto& trigger = windObject.AddComponent<Kinetra::Trigger>();
    auto& wind = windObject.AddComponent<Kinetra::WindAffector>();
    wind.acceleration = {2, 0};
    wind.fadeWithDistance = 4;
    // The step comes before the wind is placed, because the character may move during it. Copying
    // its height afterwards leaves the x offset as the whole distance.
    scene.Step();
    windObject.Transform().Position(
        {0, hero.object->Transform().Position().y, 0}); // level with the character
    trigger.EnterTrigger(hero.character);
    trigger.EnterTrigger(hero.character); // listed once
    ASSERT_EQ(wind.affectedCharacters.size(), 1u);
    // ApplyEffect is called directly, outside a frame, so the change in x velocity comes from the
    // wind alone. Dividing it by the frame time gives an acceleration to compare with the table.
    const float before = hero.character->Velocity().x;
    wind.ApplyEffect();
    const float dt = Kinetra::TimeManager::FrameTime();
    EXPECT_NEAR((hero.character->Velocity().x - before) / dt, GetParam().expectedAcceleration, 1e-3f);

    trigger.LeaveTrigger(hero.character);
    EXPECT_TRUE(wind.affectedCharacters.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, WindFade,
                         testing::Values(WindCase{0, 2}, WindCase{2, 1}, WindCase{4, 0}, WindCase{5, 0}));

TEST(Wind, SetsTheVelocityOutrightEveryFrameItStaysInside) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto hero = MakeCharacter(e, {0, 30});
    auto& windObject = e.CreateObject("Wind");
    auto& trigger = windObject.AddComponent<Kinetra::Trigger>();
    auto& wind = windObject.AddComponent<Kinetra::WindAffector>();
    wind.acceleration = {3, 7};
    wind.instantlySetVelocity = true;
    scene.Step();
    trigger.EnterTrigger(hero.character);
    // Exact values after each of three frames show that the wind replaces the velocity. Were it
    // added up, x would read 3, 6, 9, and gravity on the airborne character would show in y.
    for (int i = 0; i < 3; ++i) {
        scene.Step();
        EXPECT_FLOAT_EQ(hero.character->Velocity().x, 3);
        EXPECT_FLOAT_EQ(hero.character->Velocity().y, 7);
    }
}

TEST(FlippableGravity, TwoPressesFlipBackWithTwoEventsAndTwoBumps) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    e.BeginBatch();
    auto& o = e.CreateObject("Hero");
    o.Transform().Position({0, 30, 0});
    auto& input = o.AddComponent<ActionInput>();
    auto& gravity = o.AddComponent<Kinetra::FlippableGravity>();
    // Key 1 has to match the index used in input.actions below, or no press reaches the gravity
    // component.
    gravity.gravityFlipActionKey = 1;
    gravity.bumpSpriteInY = 0.5f;
    o.AddComponent<Kinetra::BaseCollisions>();
    auto& character = o.AddComponent<Kinetra::Character>();
    character.input = &input;
    AddBoxRays(character);
    o.AddComponent<WalkMovement>();
    o.AddComponent<JumpMovement>();
    e.EndBatch();
    EXPECT_FLOAT_EQ(gravity.gravity, -20);
    scene.Step();
    int flips = 0;
    auto sub = gravity.GravityFlipped.Subscribe([&](Host::Object* sender, const Kinetra::EventArgs&) {
        EXPECT_EQ(sender, &gravity);
        ++flips;
    });

    // DOWN marks the frame of the press, and the flip comes from it. The HELD frames that follow
    // leave the count at 1, so holding the key doesn't flip gravity frame after frame.
    input.actions[1] = Kinetra::ButtonState::DOWN;
    scene.Step();
    EXPECT_TRUE(character.IsGravityFlipped());
    input.actions[1] = Kinetra::ButtonState::HELD; // held: no further flip
    scene.Step(3);
    EXPECT_EQ(flips, 1);
    input.actions[1] = Kinetra::ButtonState::DOWN;
    scene.Step();
    input.actions[1] = Kinetra::ButtonState::NONE;
    EXPECT_EQ(flips, 2);
    EXPECT_FALSE(character.IsGravityFlipped());
    EXPECT_FLOAT_EQ(gravity.Value(), -20); // the value keeps its sign

    // each flip bumps the character along the world vertical
    const float y = o.Transform().Position().y;
    // FlipGravity is called with no frame in between, so the bump is the sole movement. Both bumps
    // go up, to 0.5 and then 1.0 in total; if they followed the direction of gravity, the second
    // would cancel the first.
    gravity.FlipGravity();
    EXPECT_NEAR(o.Transform().Position().y, y + 0.5f, 1e-5f);
    gravity.FlipGravity();
    EXPECT_NEAR(o.Transform().Position().y, y + 1.0f, 1e-5f);
    EXPECT_EQ(flips, 4);
}

// An air movement that counts the flips it hears of.
struct FlipListeningAir : Kinetra::AirMovement {
    int heard = 0;
    Kinetra::Movement* Init(Kinetra::Character* c) override {
        // This Init overrides the base one, so it assigns the references and adds the flip handler
        // itself. The test reads flippableGravity, and heard grows through HandleGravityFlipped.
        AssignReferences(c);
        AddGravityFlipHandler();
        return this;
    }
    void HandleGravityFlipped(Host::Object*) override { ++heard; }
};

TEST(FlippableGravity, AirMovementsHearEveryFlipAndPlainGravityNever) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto flippable = MakeCharacter<Kinetra::FlippableGravity>(e, {0, 30});
    auto& listening = flippable.object->AddComponent<FlipListeningAir>();
    auto plain = MakeCharacter(e, {10, 30});
    auto& deaf = plain.object->AddComponent<FlipListeningAir>();
    scene.Step();
    auto* gravity = flippable.object->GetComponent<Kinetra::FlippableGravity>();
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(listening.flippableGravity.Get(), gravity);
    EXPECT_EQ(deaf.flippableGravity.Get(), nullptr);
    gravity->FlipGravity();
    gravity->FlipGravity();
    EXPECT_EQ(listening.heard, 2);
    EXPECT_EQ(deaf.heard, 0);
}

TEST(ForceApplier, MovingDownOntoACratePushesItOnlySideways) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    // With world gravity off, the crate's velocity can come only from the push, which gives the
    // exact zero in y its meaning.
    Host::Physics2D::Gravity({0, 0});
    auto hero = MakeCharacter(e, {0, 30});
    // The pusher is a child of the hero because the applier expects a Character above it. The log
    // capture below opens before the first step so that a warning raised at startup would be seen.
    auto& pusher = e.CreateObject("Pusher", &hero.object->Transform());
    pusher.AddComponent<Host::BoxCollider2D>();
    pusher.AddComponent<Host::Rigidbody2D>().BodyType(Host::RigidbodyType2D::Kinematic);
    auto& applier = pusher.AddComponent<Kinetra::ForceApplier>();
    auto& crate = e.CreateObject("Crate");
    crate.Transform().Position({5, 0, 0});
    auto& crateBox = crate.AddComponent<Host::BoxCollider2D>();
    auto& body = crate.AddComponent<Host::Rigidbody2D>();
    body.Mass(1);
    Host::LogCapture log;
    scene.Step();
    EXPECT_FALSE(log.Contains(Host::LogLevel::Warning, "Expected to be a child of a Character object"));

    // The velocity goes right and down at once. The collision is built by hand and given straight
    // to the callback, so no physics step comes between the push and the checks: x must rise while
    // the -4 in y is dropped.
    hero.character->Velocity({3, -4});
    Host::Collision2D hit;
    hit.collider = &crateBox;
    hit.contactCount = 1;
    hit.contacts[0].point = {5, 0};
    applier.OnCollisionEnter2D(hit);
    EXPECT_GT(body.Velocity().x, 0);
    EXPECT_FLOAT_EQ(body.Velocity().y, 0);
}

} // namespace
