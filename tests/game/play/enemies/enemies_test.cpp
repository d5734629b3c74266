// The game's enemies: walkers and snails, the hopping frog, path flyers, a shot in flight,
// the death fall and the level controller's pass times.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/play/enemies/enemy_brogg.hpp"
#include "game/play/enemies/enemy_bullet.hpp"
#include "game/play/enemies/enemy_level_controller.hpp"
#include "game/play/enemies/enemy_movement.hpp"
#include "game/play/enemies/enemy_path.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/tween/tween.hpp"
#include "support/torvik_fixture.hpp"

namespace GameTest {

// The hero's level (ground x 0..10, top at y 1) with the game's enemy templates.
class EnemyTest : public HeroTest {
protected:
    static constexpr float kFrame = Host::Engine::kHeadlessFrame;
    static constexpr int kEnemyLayer = 3;

    EnemyTest() {
        const std::filesystem::path game = TORVIK_ASSETS_DIR;
        for (const char* name : {"corba_bullet", "stone_bullet", "boss_death"})
            std::filesystem::copy_file(game / "resources" / (std::string(name) + ".template.json"),
                                       std::filesystem::path(assets_.Root()) / "resources" /
                                           (std::string(name) + ".template.json"));
    }

    // An enemy body as levels place them: kinematic until it dies, with its box.
    template <class T> T& Enemy(Host::Vector2 at, const std::string& name = "enemy") {
        engine_.BeginBatch();
        auto& o = scene_.Create(name);
        o.Tag(Tags::Enemy);
        o.Layer(kEnemyLayer);
        o.Transform().Position({at.x, at.y, 0});
        auto& body = o.AddComponent<Host::Rigidbody2D>();
        body.BodyType(Host::RigidbodyType2D::Kinematic);
        o.AddComponent<Host::BoxCollider2D>().Size({0.8f, 0.8f});
        T& enemy = o.AddComponent<T>();
        engine_.EndBatch();
        return enemy;
    }
    EnemyMovement& Walker(float speed, EnemyDirectionEnum direction, bool snail = false) {
        EnemyMovement& e = Enemy<EnemyMovement>({5, 3});
        e.speed = speed;
        e.direction = direction;
        e.IsSnail = snail;
        return e;
    }
    float X(const Host::Component& c) const { return c.Transform().Position().x; }
    float Y(const Host::Component& c) const { return c.Transform().Position().y; }
};

// ---------------------------------------------------------------- walkers and snails

TEST_F(EnemyTest, AWalkerStandsUntilWokenThenWalksItsWayEveryFrame) {
    struct Case {
        EnemyDirectionEnum direction;
        float sign;
    };
    for (Case c : {Case{EnemyDirectionEnum::Left, -1}, Case{EnemyDirectionEnum::Right, 1}}) {
        EnemyMovement& e = Walker(2, c.direction);
        Step(10);
        EXPECT_FLOAT_EQ(X(e), 5);
        e.Movement();
        Step(30);
        EXPECT_NEAR(X(e), 5 + c.sign * 2 * 30 * kFrame, 1e-3f);
        engine_.Destroy(e.GameObject());
        Step();
    }
}

TEST_F(EnemyTest, ASnailAdvancesOneFramesStepEveryHalfSecondAndNeverShoots) {
    EnemyMovement& snail = Walker(3, EnemyDirectionEnum::Left, true);
    snail.IsShoot = true;
    snail.nextTime = 0; // a shot is due at once, yet a left-moving snail never reaches it
    snail.Movement();
    Step(); // the first step, then the pause begins
    EXPECT_NEAR(X(snail), 5 - 3 * kFrame, 1e-4f);
    RunFor(0.45f);
    EXPECT_NEAR(X(snail), 5 - 3 * kFrame, 1e-4f);
    RunFor(2.0f); // four more steps in two seconds
    EXPECT_NEAR(X(snail), 5 - 5 * 3 * kFrame, 1e-3f);
    EXPECT_TRUE(Spawned("corba_bullet").empty());
}

TEST_F(EnemyTest, ADeadSnailIsNotReArmed) {
    EnemyMovement& snail = Walker(3, EnemyDirectionEnum::Left, true);
    snail.Movement();
    Step();
    snail.Death();
    RunFor(0.6f); // past the pending re-arm
    EXPECT_FALSE(snail.IsMove);
}

// ---------------------------------------------------------------- shots

TEST_F(EnemyTest, OnlyAWalkerSetToShootShootsAndOnlyOnceWoken) {
    struct Case {
        bool shoots;
        int shots; // in flight after 2 s awake, with a shot due every second
    };
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        EnemyMovement& e = Walker(1, EnemyDirectionEnum::Left);
        e.IsShoot = c.shoots;
        e.fireRate = 1;
        e.nextTime = 0;
        RunFor(1);
        EXPECT_TRUE(Spawned("corba_bullet").empty()) << "asleep, nothing is thrown";
        e.Movement();
        RunFor(2);
        EXPECT_EQ(Spawned("corba_bullet").size(), static_cast<size_t>(c.shots)) << "IsShoot " << c.shoots;
        EXPECT_EQ(e.IsShoot, c.shoots) << "the walker keeps its setting";
        engine_.Destroy(e.GameObject());
        RunFor(4.1f); // any shot given back
    }
}

TEST_F(EnemyTest, AShotFliesLeftAndItsShooterWaitsForItToBeGivenBack) {
    EnemyMovement& e = Walker(0, EnemyDirectionEnum::Left);
    e.IsShoot = true;
    e.fireRate = 1;
    e.nextTime = 0;
    e.Movement();
    Step();
    auto shots = Spawned("corba_bullet");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0]->CompareTag(Tags::BulletEnemy));
    EnemyBullet* shot = shots[0]->GetComponent<EnemyBullet>();
    EXPECT_EQ(shot->Id, e.IdBullet);
    EXPECT_FALSE(e.IdBullet.empty());
    EXPECT_NEAR(X(*shot), 5, 1e-4f);

    Step(30); // in flight: its own speed along its left axis
    EXPECT_NEAR(X(*shot), 5 - shot->Speed * 30 * kFrame, 1e-3f);
    EXPECT_NEAR(Y(*shot), 3, 1e-4f);

    RunFor(2.9f); // two more intervals passed while the shot flies
    EXPECT_EQ(Spawned("corba_bullet").size(), 1u);
    RunFor(0.7f); // given back at 4 s; the interval due then shoots a new one
    auto again = Spawned("corba_bullet");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(X(*again[0]->GetComponent<EnemyBullet>()), 5 - 3 * 0.1f, 0.15f);
}

TEST_F(EnemyTest, TwoShootersEachKeepTheirOwnShot) {
    EnemyMovement& a = Walker(0, EnemyDirectionEnum::Left);
    EnemyMovement& b = Walker(0, EnemyDirectionEnum::Left);
    for (EnemyMovement* e : {&a, &b}) {
        e->IsShoot = true;
        e->nextTime = 0;
        e->Movement();
    }
    Step();
    EXPECT_NE(a.IdBullet, b.IdBullet);
    EXPECT_EQ(Spawned("corba_bullet").size(), 2u);
}

// ---------------------------------------------------------------- the death fall

TEST_F(EnemyTest, AKilledEnemyTumblesUpRightTouchingNothingAndGoesTwoSecondsLater) {
    EnemyMovement& e = Walker(2, EnemyDirectionEnum::Left);
    e.Movement();
    Step();
    Host::Ref<Host::GameObject> obj = &e.GameObject();
    e.Death();
    EXPECT_TRUE(e.IsDeath);
    EXPECT_FALSE(e.IsMove);
    EXPECT_FALSE(e.IsShoot);
    EXPECT_FALSE(e.box2D->Enabled());
    EXPECT_EQ(e.rigid->BodyType(), Host::RigidbodyType2D::Dynamic);
    EXPECT_EQ(Playing("torvik_enemy_die"), 1);
    const Host::Vector3 at = e.Transform().Position();
    Step(6);
    EXPECT_GT(X(e), at.x);
    EXPECT_GT(Y(e), at.y);
    e.Death(); // a second call does nothing
    EXPECT_EQ(Playing("torvik_enemy_die"), 1);
    RunFor(1.8f);
    EXPECT_TRUE(obj);
    RunFor(0.3f);
    EXPECT_FALSE(obj);
}

// ---------------------------------------------------------------- the frog

class FrogTest : public EnemyTest {
protected:
    EnemyBrogg& Frog(Host::Vector2 at) {
        EnemyBrogg& f = Enemy<EnemyBrogg>(at, "enm_brogg");
        f.rigid->BodyType(Host::RigidbodyType2D::Dynamic);
        f.rigid->FreezeRotation(true);
        f.speed = 2;
        f.jumpHeight = 5;
        f.timeInGround = 1;
        f.mask = 1; // the ground's layer
        return f;
    }
};

TEST_F(FrogTest, HopsOnceInPlaceThenRestsUntilWoken) {
    EnemyBrogg& f = Frog({5, 1.4f});
    Step(2);
    EXPECT_TRUE(f.IsJumpComplete);
    EXPECT_GT(Y(f), 1.45f);
    RunFor(3);
    EXPECT_TRUE(f.IsGround);
    EXPECT_NEAR(Y(f), 1.4f, 0.05f);
    EXPECT_NEAR(X(f), 5, 1e-3f);
}

TEST_F(FrogTest, WokenItHopsLeftMovingOnlyInTheAirAndRestsBetweenHops) {
    EnemyBrogg& f = Frog({6, 1.4f});
    RunFor(2); // the first hop in place is over
    f.Movement();
    Step(2);
    EXPECT_TRUE(f.IsIdle); // landed after a hop: the rest begins
    EXPECT_FALSE(f.IsMove);
    const float restX = X(f);
    RunFor(0.9f);
    EXPECT_FLOAT_EQ(X(f), restX);
    RunFor(0.2f); // the rest is over: up and left
    EXPECT_TRUE(f.IsMove);
    EXPECT_FALSE(f.IsGround);
    EXPECT_LT(X(f), restX);
    EXPECT_GT(Y(f), 1.45f);
    RunFor(1.5f); // landed and resting again
    EXPECT_TRUE(f.IsIdle);
    const float secondRest = X(f);
    EXPECT_LT(secondRest, restX - 0.5f);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(X(f), secondRest);
}

TEST_F(FrogTest, OverAnEdgeWithOnlyItsLeftRaysOnGroundItCountsAsInTheAir) {
    // Ground ends at x 10; the box spans 9.7..10.5, so the two right rays miss.
    EnemyBrogg& f = Frog({10.1f, 1.4f});
    f.rigid->BodyType(Host::RigidbodyType2D::Kinematic); // held in place over the edge
    f.IsJumpComplete = true;
    f.IsIdle = true;
    Step(2);
    EXPECT_FALSE(f.IsGround);
    f.Transform().Position({9.5f, 1.4f, 0});
    Step(2);
    EXPECT_TRUE(f.IsGround);
}

TEST_F(FrogTest, ADeadFrogDoesNotHopAgain) {
    EnemyBrogg& f = Frog({6, 1.4f});
    RunFor(2);
    f.Movement();
    Step(2);
    ASSERT_TRUE(f.IsIdle);
    f.Death();
    RunFor(1.2f); // past the end of the rest
    EXPECT_FALSE(f.IsMove);
}

// ---------------------------------------------------------------- path enemies

class PathTest : public EnemyTest {
protected:
    EnemyPath& Flyer(float timeRun, EnemyPathLoopEnum loop, const std::string& name = "enm_flyer") {
        engine_.BeginBatch();
        EnemyPath& e = Enemy<EnemyPath>({2, 4}, name);
        auto& path = e.GameObject().AddComponent<Host::TweenPath>();
        path.points = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
        e.timeRun = timeRun;
        e.loopType = loop;
        engine_.EndBatch();
        return e;
    }
};

TEST_F(PathTest, WokenItWaitsItsStartTimeThenFliesThePathOnce) {
    EnemyPath& e = Flyer(2, EnemyPathLoopEnum::None);
    e.startTime = 0.5f;
    RunFor(1);
    EXPECT_FLOAT_EQ(X(e), 2);
    e.Movement();
    RunFor(0.45f);
    EXPECT_FLOAT_EQ(X(e), 2);
    RunFor(1.05f); // a second into the pass: half way
    EXPECT_NEAR(X(e), 4, 0.1f);
    RunFor(2);
    EXPECT_NEAR(X(e), 6, 1e-3f);
    EXPECT_FALSE(e.tween.IsActive());
}

TEST_F(PathTest, YoyoComesBackAndRestartJumpsBack) {
    EnemyPath& yoyo = Flyer(1, EnemyPathLoopEnum::yoyo);
    EnemyPath& restart = Flyer(1, EnemyPathLoopEnum::Restart);
    yoyo.Movement();
    restart.Movement();
    RunFor(1.5f + kFrame); // half way through the second pass
    EXPECT_NEAR(X(yoyo), 4, 0.15f);
    EXPECT_NEAR(X(restart), 4, 0.15f);
    RunFor(0.4f);
    EXPECT_LT(X(yoyo), 4); // on its way back
    EXPECT_GT(X(restart), 4); // on its way out again
}

TEST_F(PathTest, NoPassTimeNeverMovesAndASecondWakeStartsNoSecondMove) {
    EnemyPath& still = Flyer(0, EnemyPathLoopEnum::Restart);
    still.Movement();
    RunFor(1);
    EXPECT_FLOAT_EQ(X(still), 2);
    EXPECT_FALSE(still.tween.IsActive());

    EnemyPath& e = Flyer(2, EnemyPathLoopEnum::Restart);
    e.Movement();
    Step(3);
    e.Movement();
    RunFor(1);
    ASSERT_NE(e.GameObject().GetComponent<Host::TweenRunner>(), nullptr);
    EXPECT_EQ(e.GameObject().GetComponent<Host::TweenRunner>()->Count(), 1);
}

TEST_F(PathTest, ADeadFlyerLeavesItsPath) {
    EnemyPath& e = Flyer(2, EnemyPathLoopEnum::Restart);
    e.Movement();
    RunFor(0.5f);
    e.Death();
    EXPECT_FALSE(e.tween.IsPlaying());
    EXPECT_EQ(e.rigid->BodyType(), Host::RigidbodyType2D::Dynamic);
}

TEST_F(PathTest, TheLevelControllerGivesNamedKindsARandomPassTime) {
    struct Case {
        const char* name;
        float min, max;
    };
    const Case cases[] = {{"enm_octopi (2)", 1, 1.5f},
                          {"enm_drusk", 2.5f, 3.2f},
                          {"big_enm_vurlo", 1.5f, 2.5f},
                          {"enm_octopi_enm_drusk", 1, 1.5f}, // the first match wins
                          {"enm_bat", 7, 7}};
    std::vector<EnemyPath*> flyers;
    for (const Case& c : cases) flyers.push_back(&Flyer(7, EnemyPathLoopEnum::None, c.name));
    scene_.Create("EnemyLevelController").AddComponent<EnemyLevelController>();
    RunFor(0.15f);
    for (EnemyPath* f : flyers) EXPECT_FLOAT_EQ(f->timeRun, 7);
    RunFor(0.1f);
    for (size_t i = 0; i < flyers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_GE(flyers[i]->timeRun, cases[i].min);
        EXPECT_LE(flyers[i]->timeRun, cases[i].max);
    }
}

} // namespace GameTest
