// The platform contract: activation events, conditions that let rays through, friction.
#include <gtest/gtest.h>

#include "framework/core/additional_condition.hpp"
#include "framework/core/movement/air_movement.hpp"
#include "framework/core/movement/movement.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "framework/platforms/platform.hpp"
#include "host/core/log.hpp"
#include "support/character_fixture.hpp"

namespace {

using namespace TestSupport;

// Turns down each character that asks, which makes a platform on the same object count as not
// there for the character's rays.
struct Refusing : Kinetra::AdditionalCondition {
    bool CheckCondition(Kinetra::Character*, const std::any&) override { return false; }
};

TEST(PlatformContract, ActivationRaisesOnlyOnARealChange) {
    Host::TestScene scene;
    auto& o = scene.Create("Platform");
    auto& p = o.AddComponent<Kinetra::Platform>();
    scene.Step();
    int activated = 0, deactivated = 0;
    // A non-null marker that is compared but not dereferenced. It lets the test tell an event that
    // carried no character from a handler that did not run.
    const Kinetra::Character* carried = reinterpret_cast<const Kinetra::Character*>(1);
    auto a = p.PlatformActivated.Subscribe([&](Host::Object* sender, const Kinetra::CharacterEventArgs& e) {
        EXPECT_EQ(sender, &p);
        carried = e.Character;
        ++activated;
    });
    auto d = p.PlatformDeactivated.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs&) { ++deactivated; });
    // The platform has not been activated yet, so this is no change and raises nothing.
    p.Deactivate(nullptr);
    EXPECT_EQ(deactivated, 0);
    p.Activate(nullptr); // a mob that is not a character (an enemy, or none) gives no character
    p.Activate(nullptr);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(carried, nullptr);
    p.Deactivate(nullptr);
    EXPECT_EQ(deactivated, 1);
    EXPECT_FALSE(p.Activated());

    // a character that activates it is carried in the record
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    scene.Step();
    p.Activate(hero.character);
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(carried, hero.character);
    const Kinetra::Character* fired = nullptr;
    auto f = p.Fired.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs& e) { fired = e.Character; });
    // Firing raises its own event with the character and leaves the activation counters alone.
    p.OnFired(hero.character);
    EXPECT_EQ(fired, hero.character);

    auto& auto_ = scene.Create("Auto").AddComponent<Kinetra::Platform>();
    // Set after AddComponent but before the Step in which start runs, which is early enough for
    // ACTIVATE_ON_START.
    auto_.automaticActivation = Kinetra::PlatformActivationType::ACTIVATE_ON_START;
    scene.Step();
    EXPECT_TRUE(auto_.Activated());
}

TEST(PlatformContract, AFailingConditionLetsTheCharacterFallThrough) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    BuildRows(e, {"##########"});
    auto& ledge = e.CreateObject("Ledge");
    ledge.Transform().Position({5, 3, 0});
    ledge.AddComponent<Host::BoxCollider2D>().Size({4, 0.5f});
    auto& platform = ledge.AddComponent<Kinetra::Platform>();
    platform.friction = 0.25f;
    auto hero = MakeCharacter(e, {5, 3.5f});
    scene.RunFor(0.5f);
    // The ledge is centred at 3 and is 0.5 high, so its top is at 3 + 0.25 = 3.25. The hero starts
    // a quarter unit above that and lands on it.
    EXPECT_NEAR(FeetY(hero), 3.25f, 0.02f);
    EXPECT_FLOAT_EQ(hero.character->Friction(), 0.25f);

    // The same layout in a fresh scene, with the refusing condition as the difference that
    // matters.
    Host::TestScene scene2;
    auto& e2 = scene2.GetEngine();
    BuildRows(e2, {"##########"});
    auto& ledge2 = e2.CreateObject("Ledge");
    ledge2.Transform().Position({5, 3, 0});
    ledge2.AddComponent<Host::BoxCollider2D>().Size({4, 0.5f});
    ledge2.AddComponent<Kinetra::Platform>();
    // The condition has to sit on the platform's own object. The collider stays in place, so it is
    // the refusal that lets the rays through.
    ledge2.AddComponent<Refusing>();
    auto faller = MakeCharacter(e2, {5, 3.5f});
    scene2.RunFor(1.0f);
    // The top of the ground row is at 1, so the faller has dropped 2.5 units from 3.5, right
    // through the ledge. That is why this run lasts longer than the first.
    EXPECT_NEAR(FeetY(faller), 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(faller.character->Friction(), -1); // plain ground has no friction of its own
}

// The rays see a platform added to the ground they stand on, and stop seeing it once it goes.
TEST(PlatformContract, APlatformAddedOrRemovedUnderAStandingCharacterCountsAtOnce) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    // There is no ground row in this scene, so a hero who lost the ledge would keep falling and
    // fail the final height check.
    auto& ledge = e.CreateObject("Ledge");
    ledge.Transform().Position({5, 3, 0});
    ledge.AddComponent<Host::BoxCollider2D>().Size({4, 0.5f});
    auto hero = MakeCharacter(e, {5, 3.5f});
    scene.RunFor(0.5f);
    ASSERT_NEAR(FeetY(hero), 3.25f, 0.02f);
    EXPECT_FLOAT_EQ(hero.character->Friction(), -1);
    auto& platform = ledge.AddComponent<Kinetra::Platform>();
    platform.friction = 0.25f;
    scene.Step(2);
    EXPECT_FLOAT_EQ(hero.character->Friction(), 0.25f);
    // Destroys the Platform component only. The collider stays, so the hero goes on standing at
    // 3.25 while the friction returns to -1.
    e.Destroy(platform);
    scene.Step(2);
    EXPECT_FLOAT_EQ(hero.character->Friction(), -1);
    EXPECT_NEAR(FeetY(hero), 3.25f, 0.02f);
}

TEST(PlatformContract, SettingTheSameParentTwiceParentsOnce) {
    // The overrides only count and do not call the base class, so the change of the transform's
    // parent checked below does not depend on Platform's own Parent and UnParent.
    struct Counting : Kinetra::Platform {
        int parents = 0, unparents = 0;
        void Parent(Kinetra::IMob*) override { ++parents; }
        void UnParent(Kinetra::IMob*) override { ++unparents; }
    };
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& p = scene.Create("P").AddComponent<Counting>();
    scene.Step();
    hero.character->ParentPlatform(&p);
    hero.character->ParentPlatform(&p);
    EXPECT_EQ(p.parents, 1);
    EXPECT_EQ(hero.object->Transform().Parent(), &p.Transform());
    // Passing null leaves the platform: its UnParent runs once and the hero's transform has no
    // parent again.
    hero.character->ParentPlatform(nullptr);
    EXPECT_EQ(p.unparents, 1);
    EXPECT_EQ(hero.object->Transform().Parent(), nullptr);
}

TEST(MovementFramework, VariablesCompareWithoutCurveAndSceneObject) {
    Kinetra::MovementVariable a(2.5f), b(2.5f);
    b.curveValue = Host::AnimationCurve::Linear(0, 0, 1, 1);
    Host::TestScene scene;
    b.SceneObjectValue(&scene.Create("X"));
    EXPECT_TRUE(a == b);
    // Equal variables must also hash alike, so the hash has to ignore the curve and the scene
    // object just as the comparison does.
    EXPECT_EQ(a.HashCode(), b.HashCode());
    Kinetra::MovementVariable c(&b);
    EXPECT_TRUE(c.curveValue.keys.empty()); // the copy leaves the curve behind
    EXPECT_EQ(c.SceneObjectValue(), b.SceneObjectValue());
    // The integer does take part in the comparison, so this one change makes the two unequal.
    b.intValue = 1;
    EXPECT_FALSE(a == b);
}

TEST(MovementFramework, SideCollisionsNeedEnoughHitsAndAirMovementsWithoutJumpOnlyLog) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    BuildRows(e, {"#    ", "#    ", "#####"});
    auto hero = MakeCharacter(e, {1.45f, 1});
    // Pushing left for half a second brings the hero up against the wall, so that the side rays
    // have something to hit.
    hero.input->horizontal = -1;
    scene.RunFor(0.5f);
    // Three hits are asked for on the wall side. On the open side even a minimum of one is not
    // reached.
    EXPECT_TRUE(Kinetra::Movement::CheckSideCollisions(*hero.character, 3, Kinetra::RaycastType::SIDE_LEFT));
    EXPECT_FALSE(Kinetra::Movement::CheckSideCollisions(*hero.character, 1, Kinetra::RaycastType::SIDE_RIGHT));

    // Adds no jump of its own, so the call reaches the base DoJump, which logs an error and
    // returns normally.
    struct NoJump : Direct<Kinetra::AirMovement> {};
    auto& nj = hero.object->AddComponent<NoJump>();
    Host::LogCapture log;
    nj.DoJump();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "DoJump is not supported by this air movement"));
}

} // namespace
