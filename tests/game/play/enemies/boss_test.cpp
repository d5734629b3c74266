// The boss: waking, throws aimed at the hero, hit points and the burst.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "game/play/enemies/boss.hpp"
#include "game/play/enemies/bullet_enemy_grenade.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/physics/physics2d.hpp"
#include "support/torvik_fixture.hpp"

namespace GameTest {

class BossTest : public HeroTest {
protected:
    static constexpr Host::Vector3 kBossAt{8, 2.5f, 0};
    static constexpr Host::Vector3 kTipAt{7.5f, 3, 0};

    BossTest() {
        const std::filesystem::path game = TORVIK_ASSETS_DIR;
        for (const char* name : {"stone_bullet", "boss_death"})
            std::filesystem::copy_file(game / "resources" / (std::string(name) + ".template.json"),
                                       std::filesystem::path(assets_.Root()) / "resources" /
                                           (std::string(name) + ".template.json"));
    }

    Boss& MakeBoss(int hp, bool startMoving = false) {
        engine_.BeginBatch();
        auto& o = scene_.Create("Boss");
        o.Transform().Position(kBossAt);
        auto& tip = scene_.Create("GunTip", &o.Transform());
        tip.Transform().Position(kTipAt);
        auto& hurt = scene_.Create("BossHurt", &o.Transform());
        hurt.Transform().Position(kBossAt);
        hurt.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
        hurt.AddComponent<BossHurt>();
        Boss& boss = o.AddComponent<Boss>();
        boss.Hp = hp;
        boss.fireRate = 2;
        boss.GunTip = &tip.Transform();
        boss.IsStartMovement = startMoving;
        engine_.EndBatch();
        Step();
        return boss;
    }
    // A hero bullet reaching the hurt area in the next physics step.
    void Shoot() {
        auto& b = scene_.Create("bullet");
        b.Tag(Tags::BulletPlayer);
        b.Transform().Position(kBossAt);
        b.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
        Step();
        engine_.Destroy(b);
        Step();
    }
    Host::Vector2 StoneVelocity() {
        auto stones = Spawned("stone_bullet");
        return stones.size() == 1 ? stones[0]->GetComponent<Host::Rigidbody2D>()->Velocity() : Host::Vector2{NAN, NAN};
    }
};

TEST_F(BossTest, ThreeHitPointsSurviveTwoBulletsAndBurstAtTheThird) {
    Host::Ref<Boss> boss = &MakeBoss(3);
    Shoot();
    Shoot();
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->Hp, 1);
    EXPECT_TRUE(Spawned("boss_death").empty());
    Shoot();
    EXPECT_FALSE(boss);
    auto pieces = Spawned("boss_death");
    ASSERT_EQ(pieces.size(), 8u);
    for (auto* p : pieces) {
        const Host::Vector2 v = p->GetComponent<Host::Rigidbody2D>()->Velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_GT(v.y, 0); // thrown upward
    }
    Shoot(); // nothing left to hit
    EXPECT_EQ(Spawned("boss_death").size(), 8u);
    RunFor(3.1f);
    EXPECT_TRUE(Spawned("boss_death").empty());
}

TEST_F(BossTest, AHeroBulletReachingTheHurtAreaCostsAHitPoint) {
    Boss& boss = MakeBoss(2);
    ASSERT_NE(Pelmora::PoolUtils::Spawn("TorvikBulletStone", kBossAt), nullptr);
    Step(2);
    EXPECT_EQ(boss.Hp, 1);
}

TEST_F(BossTest, AnotherTagDoesNotHurt) {
    Boss& boss = MakeBoss(2);
    auto& b = scene_.Create("stone");
    b.Tag(Tags::BulletEnemy);
    b.Transform().Position(kBossAt);
    b.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
    Step(2);
    EXPECT_EQ(boss.Hp, 2);
}

TEST_F(BossTest, WokenItThrowsAStoneAtTheHeroEveryIntervalEachGivenBackAfterTwoSeconds) {
    MakeHero();
    Boss& boss = MakeBoss(5);
    boss.Movement();
    RunFor(0.95f);
    EXPECT_FALSE(boss._isMove);
    EXPECT_TRUE(Spawned("stone_bullet").empty());
    RunFor(0.1f);
    EXPECT_TRUE(boss._isMove);
    auto stones = Spawned("stone_bullet");
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_TRUE(stones[0]->CompareTag(Tags::BulletEnemy));
    EXPECT_NEAR(boss.nextTime, Now() + 2, 0.05);

    // The arc aims at the hero's character: it starts up and to the left.
    const Host::Vector2 v = StoneVelocity();
    EXPECT_LT(v.x, 0);
    EXPECT_GT(v.y, 0);

    boss.Movement(); // waking again changes nothing in the interval
    RunFor(1.9f);
    EXPECT_EQ(Spawned("stone_bullet").size(), 1u); // the first is still out
    RunFor(0.2f);
    // Given back at 2 s, landed or not; the throw due then is the only stone out.
    stones = Spawned("stone_bullet");
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_NEAR(stones[0]->Transform().Position().x, kTipAt.x, 1.0f); // thrown a few frames ago
    EXPECT_GT(StoneVelocity().y, 0);
}

// Walking into the boss area wakes the boss; after its burst, walking out and back in wakes
// nothing: no boss turns up and no stone is thrown.
TEST_F(BossTest, TheAreaWakesTheBossAndAfterItsBurstNothing) {
    MakeHero();
    hero_->LumifaeFairy(); // the fairy keeps the hero alive through the boss's stones
    Host::Ref<Boss> boss = &MakeBoss(1);
    Host::GameObject& area = Touching(Tags::BossIn, "BossIn");
    RunFor(1.2f);
    ASSERT_TRUE(boss);
    EXPECT_TRUE(boss->_isMove);
    EXPECT_TRUE(bars_->_isStop) << "the drain stops in the boss area";
    Shoot();
    ASSERT_FALSE(boss);
    RunFor(2.1f); // the stone out before the burst is given back
    ASSERT_TRUE(Spawned("stone_bullet").empty());

    const Host::Vector3 inside = area.Transform().Position();
    area.Transform().Position({inside.x + 20, inside.y, 0}); // the hero walks back out
    Step(3);
    area.Transform().Position(inside); // and in again
    RunFor(5);
    ASSERT_FALSE(hero_->IsDeath());
    EXPECT_EQ(engine_.FindObjectOfType<Boss>(), nullptr);
    EXPECT_EQ(engine_.Find("(singleton) Boss"), nullptr);
    EXPECT_TRUE(Spawned("stone_bullet").empty());
}

TEST_F(BossTest, StartMovementWakesItAtTheLevelStart) {
    MakeHero();
    Boss& boss = MakeBoss(5, true);
    RunFor(1.1f);
    EXPECT_TRUE(boss._isMove);
    EXPECT_EQ(Spawned("stone_bullet").size(), 1u);
}

TEST_F(BossTest, ATargetOutOfReachGetsAStoneThatIsNotLaunched) {
    MakeHero();
    body_.object->Transform().Position({7.9f, 9, 0}); // right above the tip: no 45 degree arc gets there
    Boss& boss = MakeBoss(5, true);
    RunFor(1.1f);
    ASSERT_TRUE(boss._isMove);
    const Host::Vector2 v = StoneVelocity(); // only falling
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_LE(v.y, 0);
}

// ---------------------------------------------------------------- the aim

TEST(BossAim, LaunchSpeedMakesTheArcPassThroughTheTarget) {
    struct Case {
        Host::Vector2 from, to;
        float angle, side;
    };
    const float g = 9.81f;
    for (Case c : {Case{{8, 3}, {3, 3}, 45, -1}, Case{{8, 3}, {3, 1}, 30, -1}, Case{{0, 0}, {6, 2}, 60, 1},
                   Case{{0, 0}, {4, 0}, 95, 1}}) {
        Host::Vector2 v;
        ASSERT_TRUE(BulletEnemyGrenade::LaunchVelocity(c.from, c.to, c.angle, g, c.side, v));
        // Fly the parabola to the target's x; it must be at the target's y.
        const float t = (c.to.x - c.from.x) / v.x;
        EXPECT_GT(t, 0);
        EXPECT_NEAR(c.from.y + v.y * t - 0.5f * g * t * t, c.to.y, 1e-3f);
    }
}

TEST(BossAim, LevelWithTheTargetTheSpeedIsTheFlatArcs) {
    const float d = 5, g = 9.81f, theta = 45 * std::numbers::pi_v<float> / 180;
    Host::Vector2 v;
    ASSERT_TRUE(BulletEnemyGrenade::LaunchVelocity({8, 3}, {3, 3}, 45, g, -1, v));
    EXPECT_NEAR(v.Magnitude(), std::sqrt(0.5f * g * d / std::tan(theta)) / std::cos(theta), 1e-4f);
}

TEST(BossAim, NoFiniteSpeedMeansNoLaunch) {
    Host::Vector2 v{7, 7};
    EXPECT_FALSE(BulletEnemyGrenade::LaunchVelocity({0, 0}, {1, 5}, 45, 9.81f, -1, v)); // too high for the angle
    EXPECT_FALSE(BulletEnemyGrenade::LaunchVelocity({0, 0}, {0, 0}, 45, 9.81f, -1, v)); // no distance at all
    EXPECT_FLOAT_EQ(v.x, 7);
    // Right above the stone's start the horizontal part is 0: thrown straight up (here with no speed).
    ASSERT_TRUE(BulletEnemyGrenade::LaunchVelocity({0, 5}, {0, 0}, 45, 9.81f, 1, v));
    EXPECT_FLOAT_EQ(v.x, 0);
}

} // namespace GameTest
