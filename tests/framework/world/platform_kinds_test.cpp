// The parent-on-stand base and the small platform kinds.
#include <gtest/gtest.h>

#include "framework/combat/enemy.hpp"
#include "framework/world/parent_on_stand_platform.hpp"
#include "framework/world/platform_kinds.hpp"
#include "host/core/log.hpp"
#include "support/world_fixture.hpp"

namespace {

using namespace TestSupport;
using Act = Kinetra::PlatformActivationType;
using Deact = Kinetra::PlatformDeactivationType;

struct Events {
    std::string log; // "A" activated, "D" deactivated, in order
    // The address 1 is a marker that is compared but not dereferenced. It differs from null, so a
    // test can tell an event that carried no character from one that didn't come.
    const Kinetra::Character* lastCharacter = reinterpret_cast<const Kinetra::Character*>(1);
    Host::Connection a, d;
    // The handlers capture this, so the Events object must stay where it is once Watch has run;
    // after a copy or a move they would still write to the old one.
    void Watch(Kinetra::Platform& p) {
        a = p.PlatformActivated.Subscribe([this](Host::Object*, const Kinetra::CharacterEventArgs& e) {
            log += "A";
            lastCharacter = e.Character;
        });
        d = p.PlatformDeactivated.Subscribe([this](Host::Object*, const Kinetra::CharacterEventArgs& e) {
            log += "D";
            lastCharacter = e.Character;
        });
    }
};

struct ParentCase {
    const char* name;
    Act activation;
    Deact deactivation;
    const char* afterTwoLandings; // events of two Parent calls
    bool activeAfterLandings;
    const char* afterLeaving; // further events of one UnParent
    bool activeAfterLeaving;
};
void PrintTo(const ParentCase& c, std::ostream* os) {
    *os << c.name;
}

class ParentOnStand : public testing::TestWithParam<ParentCase> {};

TEST_P(ParentOnStand, LandingAndLeavingWorkTheActivationSettings) {
    const ParentCase& c = GetParam();
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& p = scene.Create("Platform").AddComponent<Kinetra::ParentOnStandPlatform>();
    p.automaticActivation = c.activation;
    p.automaticDeactivation = c.deactivation;
    scene.Step();
    Events ev;
    ev.Watch(p);
    p.Parent(hero.character);
    p.Parent(hero.character);
    EXPECT_EQ(ev.log, c.afterTwoLandings);
    EXPECT_EQ(p.Activated(), c.activeAfterLandings);
    // Clearing here splits the events of landing from those of leaving. The character is then
    // checked only when leaving raised something, as otherwise the last one seen would date from a
    // landing or be the marker.
    ev.log.clear();
    p.UnParent(hero.character);
    EXPECT_EQ(ev.log, c.afterLeaving);
    EXPECT_EQ(p.Activated(), c.activeAfterLeaving);
    if (!ev.log.empty()) {
        EXPECT_EQ(ev.lastCharacter, hero.character);
    }
}

// Events follow the calls, not changes of state: OnStand logs AA although the second landing finds
// the platform active, and OffStand logs DD although it was never active. Where both settings name
// standing, activation runs first, so each landing gives AD and ends inactive. The leave settings
// act on UnParent alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ParentOnStand,
    testing::Values(ParentCase{"Nothing", Act::NONE, Deact::NONE, "", false, "", false},
                    ParentCase{"OnStand", Act::ACTIVATE_ON_STAND, Deact::NONE, "AA", true, "", true},
                    ParentCase{"OnStandOffStand", Act::ACTIVATE_ON_STAND, Deact::DEACTIVATE_ON_STAND, "ADAD",
                               false, "", false},
                    ParentCase{"OnStandOffLeave", Act::ACTIVATE_ON_STAND, Deact::DEACTIVATE_ON_LEAVE, "AA",
                               true, "D", false},
                    ParentCase{"OnLeave", Act::ACTIVATE_ON_LEAVE, Deact::NONE, "", false, "A", true},
                    ParentCase{"OffStand", Act::NONE, Deact::DEACTIVATE_ON_STAND, "DD", false, "", false},
                    ParentCase{"OnLeaveOffStand", Act::ACTIVATE_ON_LEAVE, Deact::DEACTIVATE_ON_STAND, "DD",
                               false, "A", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParentOnStand, ACharacterLandingTwiceRaisesTheActivationTwiceAndRides) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    BuildRows(e, {"##########"});
    // The hero starts at y 4, above a platform centred at y 3, and drops onto it during the first
    // run. Watching starts before that run so the landing is logged.
    auto& p = MakeBox<Kinetra::ParentOnStandPlatform>(e, {5, 3}, {4, 0.5f});
    p.automaticActivation = Act::ACTIVATE_ON_STAND;
    auto hero = MakeCharacter(e, {5, 4});
    Events ev;
    ev.Watch(p);
    scene.RunFor(0.5f);
    EXPECT_EQ(hero.character->ParentPlatform(), &p);
    // Riding works through the transform hierarchy: as a child of the platform, the character
    // moves along with it.
    EXPECT_EQ(hero.object->Transform().Parent(), &p.Transform());
    // One frame of DOWN starts the jump and NONE ends the press, so the 1.5 seconds that follow
    // hold a single jump and landing. The second A comes from that landing.
    hero.input->jump = Kinetra::ButtonState::DOWN;
    scene.Step();
    hero.input->jump = Kinetra::ButtonState::NONE;
    scene.RunFor(1.5f);
    EXPECT_EQ(ev.log, "AA");
    EXPECT_EQ(hero.character->ParentPlatform(), &p);
}

TEST(ParentOnStand, CarriesByFeetAlwaysByHeadOnlyWhenSetAndNeverBySide) {
    Host::TestScene scene;
    auto& p = scene.Create("Platform").AddComponent<Kinetra::ParentOnStandPlatform>();
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    Kinetra::BasicRaycast ray;
    // The args refer to the one ray, so changing its type in the loop changes what Collide sees.
    // The side rows keep the head flag set to show that it has no effect on side hits.
    Kinetra::PlatformCollisionArgs args;
    args.Character(hero.character);
    args.RaycastCollider(&ray);
    const struct {
        Kinetra::RaycastType type;
        bool headSet, carried;
    } rows[] = {{Kinetra::RaycastType::FOOT, false, true},
                {Kinetra::RaycastType::HEAD, false, false},
                {Kinetra::RaycastType::HEAD, true, true},
                {Kinetra::RaycastType::SIDE_LEFT, true, false},
                {Kinetra::RaycastType::SIDE_RIGHT, true, false}};
    for (const auto& r : rows) {
        ray.raycastType = r.type;
        p.parentOnHeadCollission = r.headSet;
        EXPECT_EQ(p.Collide(args), r.carried) << static_cast<int>(r.type) << " head " << r.headSet;
    }
}

TEST(ParentOnStand, AnEnemyLeavingAnOnLeavePlatformActivatesItWithNoCharacter) {
    Host::TestScene scene;
    auto& p = scene.Create("Platform").AddComponent<Kinetra::ParentOnStandPlatform>();
    p.automaticActivation = Act::ACTIVATE_ON_LEAVE;
    auto& enemy = scene.Create("Enemy").AddComponent<Kinetra::Enemy>();
    scene.Step();
    Events ev;
    ev.Watch(p);
    // UnParent comes without an earlier Parent and still activates the platform. An enemy isn't a
    // Character, so the event carries null, which the marker in Events tells apart from no event.
    p.UnParent(&enemy);
    EXPECT_EQ(ev.log, "A");
    EXPECT_EQ(ev.lastCharacter, nullptr);
}

TEST(ParentOnStand, ARiderMadeToRideAnotherPlatformLeavesTheFirst) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& first = scene.Create("First").AddComponent<Kinetra::ParentOnStandPlatform>();
    first.automaticActivation = Act::ACTIVATE_ON_LEAVE;
    auto& second = scene.Create("Second").AddComponent<Kinetra::ParentOnStandPlatform>();
    second.automaticActivation = Act::ACTIVATE_ON_STAND;
    scene.Step();
    Events one, two;
    one.Watch(first);
    two.Watch(second);
    hero.character->ParentPlatform(&first);
    // Moving to the second platform makes the character leave the first, whose leave setting logs
    // its A; the second logs one for the landing.
    hero.character->ParentPlatform(&second);
    EXPECT_EQ(one.log, "A");
    EXPECT_EQ(two.log, "A");
    EXPECT_EQ(hero.object->Transform().Parent(), &second.Transform());
}

// Which rays each kind lets through.
TEST(PlatformKinds, IgnoreCollisionPerKind) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto hero = MakeCharacter(e, {0, 50});
    auto& depth = scene.Create("Depth").AddComponent<Kinetra::DepthPlatform>();
    depth.zLayer = 2;
    auto& ignoring = scene.Create("Ignoring").AddComponent<Kinetra::IgnoreColliderPlatform>();
    ignoring.ignoreFeet = true;
    ignoring.ignoreRight = true;
    auto& trapdoor = scene.Create("Trapdoor").AddComponent<Kinetra::TrapdoorPlatform>();
    // The capture opens before the first step because the warning comes at startup: the object was
    // given no EdgeCollider2D.
    Host::LogCapture log;
    scene.Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "IgnoreColliderPlatform should use an EdgeCollider2D"));

    Kinetra::BasicRaycast ray;
    auto ignored = [&](Kinetra::Platform& p, Kinetra::RaycastType t) {
        ray.raycastType = t;
        return p.IgnoreCollision(hero.character, &ray);
    };
    using R = Kinetra::RaycastType;
    // A depth platform is solid to a character on its own layer, 2, and lets one on layer 0 pass.
    // On the matching layer, side rays are stopped as well as feet.
    hero.character->ZLayer(0);
    EXPECT_TRUE(ignored(depth, R::FOOT));
    hero.character->ZLayer(2);
    EXPECT_FALSE(ignored(depth, R::FOOT));
    EXPECT_FALSE(ignored(depth, R::SIDE_LEFT));

    // Feet and right were switched on above while head and left were not, so each flag is shown to
    // act on its own ray.
    const struct {
        R type;
        bool ignored;
    } rows[] = {{R::FOOT, true}, {R::HEAD, false}, {R::SIDE_LEFT, false}, {R::SIDE_RIGHT, true}};
    for (const auto& r : rows)
        EXPECT_EQ(ignored(ignoring, r.type), r.ignored) << static_cast<int>(r.type);

    // A closed trapdoor is solid to the feet; activating it lets feet and head rays alike through.
    EXPECT_FALSE(ignored(trapdoor, R::FOOT));
    trapdoor.Activate(nullptr); // opened by a trigger or an event response
    EXPECT_TRUE(ignored(trapdoor, R::FOOT));
    EXPECT_TRUE(ignored(trapdoor, R::HEAD));
}

struct DepthSwitchCase {
    float vx;
    int expectedLayer;
};
void PrintTo(const DepthSwitchCase& c, std::ostream* os) {
    *os << "vx=" << c.vx;
}
class DepthSwitch : public testing::TestWithParam<DepthSwitchCase> {};

TEST_P(DepthSwitch, FeetMoveTheMobToTheLayerOfItsDirectionAndFire) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& p = scene.Create("Switch").AddComponent<Kinetra::DepthSwitchPlatform>();
    p.movingRightLayer = 3;
    p.movingLeftLayer = 1;
    scene.Step();
    int fired = 0;
    auto f = p.Fired.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs& ev) {
        EXPECT_EQ(ev.Character, hero.character);
        ++fired;
    });
    // Layer 7 is neither of the switch's layers, so the row with zero speed can show that standing
    // still leaves the layer as it was.
    hero.character->ZLayer(7);
    hero.character->Velocity({GetParam().vx, 0});
    Kinetra::BasicRaycast feet;
    Kinetra::PlatformCollisionArgs args;
    args.Character(hero.character);
    args.RaycastCollider(&feet);
    // Two calls show that the event is raised on each contact, even when the layer already matches
    // or, at zero speed, doesn't change at all.
    EXPECT_FALSE(p.Collide(args)); // never carries
    EXPECT_FALSE(p.Collide(args));
    EXPECT_EQ(hero.character->ZLayer(), GetParam().expectedLayer);
    EXPECT_EQ(fired, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, DepthSwitch,
                         testing::Values(DepthSwitchCase{2, 3}, DepthSwitchCase{-2, 1},
                                         DepthSwitchCase{0, 7}));

// A character whose slope rotation tests set.
struct TiltedCharacter : Kinetra::Character {
    // The tilt is set directly, so no slope has to be built or stepped to reach a given angle.
    float tilt = 0;
    float SlopeActualRotation() const override { return tilt; }
};

TEST(LoopPlatform, NoAirMovementTakesControlOnThirtyDegreesEitherWay) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& o = e.CreateObject("Hero");
    auto& c = o.AddComponent<TiltedCharacter>();
    auto& air = o.AddComponent<JumpMovement>();
    auto& ground = o.AddComponent<WalkMovement>();
    auto& loop = scene.Create("Loop").AddComponent<Kinetra::LoopPlatform>();
    // The limit is 30 degrees inclusive, on either side: 29.9 and -29 leave the air movement free,
    // while 30 and -30 hold it back. 330 is the same slope as -30 and must give the same answer.
    // The ground movement stays free at each angle.
    const struct {
        float tilt;
        bool skipped;
    } rows[] = {{0, false}, {29.9f, false}, {30, true}, {-30, true}, {330, true}, {-29, false}, {45, true}};
    for (const auto& r : rows) {
        c.tilt = r.tilt;
        EXPECT_EQ(loop.SkipMovement(&c, &air), r.skipped) << r.tilt;
        EXPECT_FALSE(loop.SkipMovement(&c, &ground)) << r.tilt;
    }
}

TEST(PlatformLogger, LogsEveryCollideAndNeverCarries) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& p = scene.Create("Logger").AddComponent<Kinetra::PlatformLogger>();
    p.friction = 0.5f;
    Kinetra::BasicRaycast head;
    head.raycastType = Kinetra::RaycastType::HEAD;
    Kinetra::PlatformCollisionArgs args;
    args.Character(hero.character);
    args.RaycastCollider(&head);
    Host::LogCapture log;
    EXPECT_FALSE(p.Collide(args));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Debug, "Collide: Hero HEAD"));
    head.raycastType = Kinetra::RaycastType::FOOT;
    p.Collide(args);
    // The platform's friction of 0.5 would show on the character if this foot contact passed it
    // on; the logger reports the contact without doing so.
    EXPECT_NE(hero.character->Friction(), 0.5f); // no friction step
}

} // namespace
