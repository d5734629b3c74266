// The hero's weapons: the fire rate, the two weapons excluding each other, the bullets'
// flight and hits, and the controls switch with the fire button and the S key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/hazards/inaminate_rock.hpp"
#include "game/play/hazards/inaminate_fire.hpp"
#include "game/play/items/item_base.hpp"
#include "game/play/items/item_egg.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "support/torvik_fixture.hpp"

namespace {

using GameTest::CountingEnemy;
using GameTest::HeroTest;

// Remembers who opened it and does nothing else, so a test can compare the caller with the bullet
// it spawned.
struct CountingEgg : ItemBase, IEgg {
    Host::GameObject* by = nullptr;
    void Catch(Host::GameObject& who) override { by = &who; }
};

// Game times of the shots while the hero holds fire for `seconds`.
std::vector<double> ShotTimes(HeroTest& t, Torvik& hero, float seconds, const std::function<void()>& step) {
    // A shot is noticed by the change it makes in nextTime. At most one shot is recorded for each
    // step, so this works only while fireRate is longer than a frame.
    std::vector<double> times;
    // Starts from the present value, so a wait left over from an earlier shot is not counted as a
    // new one.
    float last = hero.nextTime;
    // Adding 0.5 before the cast rounds to the nearest frame. Without it, a quotient a hair under
    // a whole number would lose a frame.
    const int frames = static_cast<int>(seconds / Host::Engine::kHeadlessFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        step();
        if (hero.nextTime != last) {
            last = hero.nextTime;
            // Subtracting the rate turns the time of the next permitted shot back into the time of
            // this one, which holds as long as the rate does not change while fire is held.
            times.push_back(hero.nextTime - hero.fireRate);
        }
    }
    (void)t;
    return times;
}

class WeaponTest : public HeroTest {
protected:
    // Fire is still held when this returns. A test that goes on to check for silence has to
    // release it first.
    std::vector<double> HoldFire(float seconds) {
        hero_->IsFire(true);
        return ShotTimes(*this, *hero_, seconds, [this] { Step(); });
    }
    template <class Bullet> std::vector<Bullet*> Bullets() { return engine_.FindObjectsOfType<Bullet>(); }
};

// Measures the rate from outside: the gaps between shots, then the silence after the release.
TEST_F(WeaponTest, HoldingFireShootsAtOnceThenEveryFourTenthsOfASecond) {
    MakeHero();
    RunFor(0.5f);
    hero_->StoneAx();
    const double start = Now();
    const std::vector<double> shots = HoldFire(1.3f);
    // With 0.4 s between shots, 1.3 s holds those at about 0, 0.4, 0.8 and 1.2 s. The spare 0.1 s
    // absorbs shots that slip to the next frame.
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_LE(shots[0] - start, Host::Engine::kHeadlessFrame + 1e-4);
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], 0.4 - 1e-4);
        // A shot can only happen on a step, so a gap may run over the rate by up to one frame, but
        // it may never be shorter than the rate.
        EXPECT_LE(shots[i] - shots[i - 1], 0.4 + Host::Engine::kHeadlessFrame + 1e-4);
    }

    hero_->IsFire(false);
    // Each shot moves nextTime, so an unchanged value after a second, more than two fire
    // intervals, proves that none was thrown.
    const float next = hero_->nextTime;
    RunFor(1);
    EXPECT_EQ(hero_->nextTime, next) << "released: no more shots";
}

TEST_F(WeaponTest, AShotThrowsTheWeaponHeldAndPlaysTheAttack) {
    MakeHero();
    // Fire is held before there is a weapon, so the first check covers half a second of unarmed
    // firing.
    hero_->IsFire(true);
    RunFor(0.5f);
    EXPECT_TRUE(engine_.FindObjectsOfType<TorvikBullet>(true).empty()) << "no weapon, no shot";

    hero_->StoneAx();
    // One step has to be enough: the time spent holding fire unarmed must not leave a wait that
    // delays the first real shot.
    Step();
    ASSERT_EQ(Bullets<TorvikBulletStone>().size(), 1u);
    EXPECT_TRUE(Bullets<TorvikBulletFireBall>().empty());
    EXPECT_EQ(Bullets<TorvikBulletStone>()[0]->GameObject().Tag(), Tags::BulletPlayer);
    EXPECT_EQ(anim_->CurrentStateName(), "ATTACK");
    EXPECT_EQ(Playing("torvik_shoot_c"), 1);
    // Fire is still held, but the next shot is due 0.4 s after the first, so at 0.2 s the attack
    // has ended and no new one has begun.
    RunFor(0.2f);
    EXPECT_EQ(anim_->CurrentStateName(), "IDLE");
}

struct SwitchCase {
    const char* what;
    // Only the order is given. The expected weapon is always the other one, the one collected
    // last.
    bool fireBallFirst;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the type.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.what;
}

class WeaponSwitch : public WeaponTest, public testing::WithParamInterface<SwitchCase> {};

// Checks the exclusion in three places that have to agree: the hero's flags, the stored values and
// the bullet really thrown.
TEST_P(WeaponSwitch, TheLastWeaponCollectedReplacesTheOther) {
    const bool fireBallLast = !GetParam().fireBallFirst;
    MakeHero();
    RunFor(0.5f);
    if (fireBallLast) {
        hero_->StoneAx();
        hero_->FireBall();
    } else {
        hero_->FireBall();
        hero_->StoneAx();
    }
    EXPECT_EQ(hero_->IsFireBall(), fireBallLast);
    EXPECT_EQ(hero_->IsStoneAx(), !fireBallLast);
    // Taking one weapon writes 1 for it and also clears the other in the store. A leftover 1 would
    // bring both back at the next start.
    EXPECT_EQ(store_.GetInt("fireBalla"), fireBallLast ? 1 : 0);
    EXPECT_EQ(store_.GetInt("stoneAxa"), fireBallLast ? 0 : 1);

    hero_->IsFire(true);
    Step();
    // Both kinds are counted, so a hero who threw the two weapons at once would fail here even if
    // his flags were right.
    EXPECT_EQ(Bullets<TorvikBulletFireBall>().size(), fireBallLast ? 1u : 0u);
    EXPECT_EQ(Bullets<TorvikBulletStone>().size(), fireBallLast ? 0u : 1u);
}

// The name becomes part of the test's name, so gtest needs it unique in the suite and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Hero, WeaponSwitch,
                         testing::Values(SwitchCase{"FireBallThenStoneAx", true}, SwitchCase{"StoneAxThenFireBall", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(WeaponTest, OnlyTheFireBallPlaysTheItemSound) {
    MakeHero();
    RunFor(0.5f);
    // The axe is taken first, so the count of zero is its own. Afterwards the count of one can
    // only come from the fire ball.
    hero_->StoneAx();
    EXPECT_EQ(Playing("torvik_item"), 0);
    hero_->FireBall();
    EXPECT_EQ(Playing("torvik_item"), 1);
}

// ---------------------------------------------------------------- the start of a level

struct RestoreCase {
    const char* what;
    // What the store holds before the hero exists. The flags below are what he should have once he
    // has started.
    int stoneAxa, fireBalla;
    bool stone, fire, buttonShown;
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.what;
}

class WeaponRestore : public WeaponTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(WeaponRestore, TheStoredWeaponComesBackAndShowsTheFireButton) {
    const RestoreCase c = GetParam();
    // The values have to be in the store before MakeHero, because the weapon is restored as the
    // hero starts.
    store_.SetInt("stoneAxa", c.stoneAxa);
    store_.SetInt("fireBalla", c.fireBalla);
    MakeHero(true);
    // The button begins active and is hidden only a moment after the start, so checking at once
    // would fail the case without a weapon.
    RunFor(0.1f);
    EXPECT_EQ(hero_->IsStoneAx(), c.stone);
    EXPECT_EQ(hero_->IsFireBall(), c.fire);
    EXPECT_EQ(fireButton_->GameObject().ActiveSelf(), c.buttonShown);
}

// The last row is a state that collecting weapons does not produce, since each clears the other.
// It fixes which one wins if both are stored anyway.
INSTANTIATE_TEST_SUITE_P(Hero, WeaponRestore,
                         testing::Values(RestoreCase{"None", 0, 0, false, false, false},
                                         RestoreCase{"StoneAx", 1, 0, true, false, true},
                                         RestoreCase{"FireBall", 0, 1, false, true, true},
                                         RestoreCase{"BothStoredTheFireBallWins", 1, 1, false, true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---------------------------------------------------------------- bullets

struct FlightCase {
    const char* what;
    bool fireBall;
    float facing; // the animator's x scale
    // The velocity expected in the step of the shot: the sign of x follows the facing, while y is
    // the same both ways.
    Host::Vector2 velocity;
};
void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.what;
}

class BulletFlight : public WeaponTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(BulletFlight, ThrownTheWayTheHeroFaces) {
    const FlightCase c = GetParam();
    MakeHero();
    RunFor(0.5f);
    // The facing is set on the animator's transform, not on the hero's own, since the throw takes
    // its direction from there.
    anim_->Transform().LocalScale({c.facing, 1, 1});
    if (c.fireBall) hero_->FireBall();
    else hero_->StoneAx();
    // Read after the facing is set and before the shot, so the bullet is compared with the tip as
    // it stands when the shot is thrown.
    const Host::Vector3 tip = gunTip_->Transform().Position();
    hero_->IsFire(true);
    Step();
    // Searching for the base type finds either weapon, so a single count also rules out a second
    // bullet of the other kind.
    std::vector<TorvikBullet*> bullets = engine_.FindObjectsOfType<TorvikBullet>();
    ASSERT_EQ(bullets.size(), 1u);
    ASSERT_NE(bullets[0]->rigid.Get(), nullptr);
    EXPECT_NEAR(bullets[0]->rigid->Velocity().x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(bullets[0]->rigid->Velocity().y, c.velocity.y, 1e-4f);
    // The tolerance is far smaller than one frame of flight at 5 or 6 units a second, so the
    // bullet has to be read in the very step that threw it.
    EXPECT_NEAR(bullets[0]->Transform().Position().x, tip.x, 1e-3f);
    EXPECT_NEAR(bullets[0]->Transform().Position().y, tip.y, 1e-3f);
}

// The axe flies at 5 units a second and the fire ball at 6, both with the same lift of 1.5. The
// left-hand rows only turn the sign of x.
INSTANTIATE_TEST_SUITE_P(Hero, BulletFlight,
                         testing::Values(FlightCase{"StoneAxRight", false, 1, {5, 1.5f}},
                                         FlightCase{"StoneAxLeft", false, -1, {-5, 1.5f}},
                                         FlightCase{"FireBallRight", true, 1, {6, 1.5f}},
                                         FlightCase{"FireBallLeft", true, -1, {-6, 1.5f}}),
                         [](const auto& info) { return std::string(info.param.what); });

class BulletHitTest : public WeaponTest {
protected:
    // A bullet far from everything, not launched (it only falls a little in one step).
    template <class Bullet> Bullet& BulletAt(Host::Vector3 at) {
        // The class name doubles as the pool's name for the bullet, so a renamed bullet class
        // needs its template renamed with it.
        Bullet* b = Pelmora::PoolUtils::Spawn<Bullet>(std::string_view(Host::ClassInfoFor<Bullet>().name), at);
        EXPECT_NE(b, nullptr);
        return *b;
    }
    Host::GameObject& Target(const std::string& tag, Host::Vector3 at) {
        auto& o = scene_.Create("Target");
        o.Tag(tag);
        o.Transform().Position(at);
        // A trigger reports the touch without pushing the bullet away, so the result depends on
        // the bullet's rule and not on a collision response.
        o.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
        return o;
    }
    static constexpr Host::Vector3 kAway{50, 50, 0};
};

TEST_F(BulletHitTest, ABulletThatTouchesNothingIsGivenBackFourSecondsAfterTheShot) {
    MakeHero();
    auto& bullet = BulletAt<TorvikBulletStone>(kAway);
    // Move is the launch that BulletAt leaves out. The four seconds are counted from here.
    bullet.Move(1, kAway);
    // The two runs close in on the limit from both sides: still out at 3.9 s, given back at 4.1 s.
    RunFor(3.9f);
    EXPECT_TRUE(bullet.GameObject().ActiveSelf());
    RunFor(0.2f);
    EXPECT_FALSE(bullet.GameObject().ActiveSelf());
}

struct HitCase {
    const char* what;
    bool fireBall;
    const char* tag;
    // The tag alone does not decide the result: a rock and a fire share one tag and differ only in
    // the component that this value selects.
    enum Kind { Plain, Rock, Fire } kind;
    bool bulletGivenBack;
    bool targetDestroyed;
    int score;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.what;
}

class BulletHit : public BulletHitTest, public testing::WithParamInterface<HitCase> {};

TEST_P(BulletHit, ByTheTouchedObjectsTag) {
    const HitCase c = GetParam();
    MakeHero();
    // The two bullet classes do not convert to each other, so both branches are cast to their
    // common base to give the conditional a single type.
    TorvikBullet& bullet = c.fireBall ? static_cast<TorvikBullet&>(BulletAt<TorvikBulletFireBall>(kAway))
                                      : static_cast<TorvikBullet&>(BulletAt<TorvikBulletStone>(kAway));
    // Placed exactly on the bullet, so they already overlap and the touch is handled in the first
    // step.
    Host::GameObject& target = Target(c.tag, kAway);
    // The rock and the fire are worth the same 30 points, so a score of 0 in the fire's row means
    // that nothing was awarded, not that there was nothing to award.
    if (c.kind == HitCase::Rock) target.AddComponent<InaminateRock>().score = 30;
    if (c.kind == HitCase::Fire) target.AddComponent<InaminateFire>().score = 30;
    // The reference turns false once its object is destroyed. The plain reference above must not
    // be read after the step.
    Host::Ref<Host::GameObject> kept = &target;
    Step();
    // Given back means switched off for reuse, not destroyed, which is why the bullet can still be
    // read here.
    EXPECT_EQ(!bullet.GameObject().ActiveSelf(), c.bulletGivenBack);
    EXPECT_EQ(!kept, c.targetDestroyed);
    EXPECT_EQ(score_->totalScore(), c.score);
    // The explosion belongs to the destruction of the target. A bullet that merely stops leaves
    // none.
    EXPECT_EQ(Spawned("Explosion").size(), c.targetDestroyed ? 1u : 0u);
}

// Only the fire ball on a rock destroys its target and scores. Ground and other hazards just stop
// a bullet, while the player, the hero and loose items let it pass.
INSTANTIATE_TEST_SUITE_P(
    Hero, BulletHit,
    testing::Values(HitCase{"StoneAxOnGround", false, "Untagged", HitCase::Plain, true, false, 0},
                    HitCase{"StoneAxOnRock", false, "Inaminate", HitCase::Rock, true, false, 0},
                    HitCase{"StoneAxOnFire", false, "Inaminate", HitCase::Fire, true, false, 0},
                    HitCase{"FireBallOnGround", true, "Untagged", HitCase::Plain, true, false, 0},
                    HitCase{"FireBallOnRock", true, "Inaminate", HitCase::Rock, true, true, 30},
                    HitCase{"FireBallOnFire", true, "Inaminate", HitCase::Fire, true, false, 0},
                    HitCase{"StoneAxThroughThePlayer", false, "Player", HitCase::Plain, false, false, 0},
                    HitCase{"FireBallThroughTheHero", true, Torvik::kTag, HitCase::Plain, false, false, 0},
                    HitCase{"StoneAxThroughAnItem", false, "ItemChild", HitCase::Plain, false, false, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BulletHitTest, AnEggIsOpenedByTheBullet) {
    MakeHero();
    auto& bullet = BulletAt<TorvikBulletStone>(kAway);
    auto& egg = Target(Tags::Egg, kAway).AddComponent<CountingEgg>();
    Step();
    // The egg has to receive the bullet's own object, because eggs decide what to do from who
    // touched them.
    EXPECT_EQ(egg.by, &bullet.GameObject());
    EXPECT_FALSE(bullet.GameObject().ActiveSelf());
}

// Every egg stops a bullet, a hidden one the hero has not popped too: the bullet is given back
// and the hidden egg stays shut and unseen (only the hero opens it).
TEST_F(BulletHitTest, EveryEggStopsABulletAndAHiddenOneStaysShut) {
    struct Case {
        const char* what;
        bool hidden;
        bool popped;
    };
    const Case cases[] = {{"visible egg", false, false}, {"hidden egg, unseen", true, false}, {"hidden egg, popped", true, true}};
    MakeHero();
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round moves 5 units on, to x = 55, 60 and 65. The earlier eggs are still in the
        // scene and would otherwise stop the later bullets.
        const Host::Vector3 at{kAway.x + (x += 5), kAway.y, 0};
        Host::GameObject& target = Target(Tags::Egg, at);
        Host::SpriteRenderer& sprite = target.AddComponent<Host::SpriteRenderer>();
        if (c.hidden) {
            // A popped egg is visible and one not yet popped is not, so the sprite has to match
            // IsAction before the bullet arrives.
            sprite.Enabled(c.popped);
            auto& egg = target.AddComponent<ItemHiddenEgg>();
            egg.IsAction = c.popped;
            egg.addition = 1; // armed, so only the bullet rule keeps it shut
        } else {
            target.AddComponent<ItemEgg>();
        }
        auto& bullet = BulletAt<TorvikBulletStone>(at);
        Step();
        EXPECT_FALSE(bullet.GameObject().ActiveSelf()) << "given back to its pool";
        // Only the egg that has not been popped has something left to protect. For the other two,
        // stopping the bullet is the whole rule.
        if (c.hidden && !c.popped) {
            EXPECT_FALSE(target.GetComponent<ItemHiddenEgg>()->IsAction);
            EXPECT_FALSE(sprite.Enabled()) << "still unseen";
        }
    }
}

// Both bullets overlap the enemy in the same step, so the second touch comes when the enemy is
// already dead. It must not count again (100 points, not 200), yet that bullet is still used up.
TEST_F(BulletHitTest, AnEnemyHitByTwoBulletsInOneStepScoresOnce) {
    MakeHero();
    auto& first = BulletAt<TorvikBulletStone>(kAway);
    auto& second = BulletAt<TorvikBulletFireBall>(kAway);
    auto& enemy = Target(Tags::Enemy, kAway).AddComponent<CountingEnemy>();
    enemy.score = 100;
    Step();
    EXPECT_EQ(enemy.deaths, 1);
    EXPECT_EQ(score_->totalScore(), 100);
    EXPECT_FALSE(first.GameObject().ActiveSelf());
    EXPECT_FALSE(second.GameObject().ActiveSelf());
}

TEST_F(BulletHitTest, AnEnemyWithoutAnEnemyBaseScoresNothing) {
    MakeHero();
    auto& bullet = BulletAt<TorvikBulletStone>(kAway);
    // The tag is there but the component is not. The bullet still stops, and the lookup that finds
    // nothing must not break the hit.
    Target(Tags::Enemy, kAway);
    Step();
    EXPECT_EQ(score_->totalScore(), 0);
    EXPECT_FALSE(bullet.GameObject().ActiveSelf());
}

// ---------------------------------------------------------------- the controls switch

class ControllerTest : public HeroTest {
protected:
    // The fire button's centre (-4, 3) seen by the test camera: 72 pixels a unit from (640, 360).
    static constexpr Host::Vector2 kOnFire{640 - 4 * 72, 360 + 3 * 72};
    // The point works out as (352, 576), from 640 - 288 and 360 + 216. The touch is only queued
    // and takes effect in the next step.
    void Press() { keys_.QueueTouch(0, Host::TouchAction::Down, kOnFire); }
    // The same finger number as in Press, so this ends that touch.
    void Release() { keys_.QueueTouch(0, Host::TouchAction::Up); }
    // The pressed look is a change of scale, which shows whether the button itself reacted, apart
    // from the hero's fire state.
    float ButtonScale() const { return fireButton_->Transform().LocalScale().x; }
};

TEST_F(ControllerTest, TheControlsGoOnWhenTheControllerStartsEvenWithoutAFireButton) {
    // Built without a button, so the controller has to start and switch with its reference null.
    MakeHero(false);
    EXPECT_TRUE(controller_->IsController());
    EXPECT_EQ(controller_->btnFire.Get(), nullptr);
    controller_->DisableController();
    EXPECT_FALSE(controller_->IsController());
    controller_->EnableController();
    EXPECT_TRUE(controller_->IsController());

    // No step has run since the component was added, so it has not started yet.
    auto& late = scene_.Create("Late").AddComponent<TorvikController>();
    EXPECT_FALSE(late.IsController()) << "off until it starts";
}

TEST_F(ControllerTest, TheFireButtonFiresWhileTheControlsAreOn) {
    MakeHero(true);
    RunFor(0.1f);
    hero_->StoneAx(); // shows the button
    Step();
    ASSERT_TRUE(fireButton_->GameObject().ActiveSelf());

    Press();
    Step();
    EXPECT_TRUE(hero_->IsFire());
    EXPECT_FLOAT_EQ(ButtonScale(), 1.1f);
    Release();
    Step();
    EXPECT_FALSE(hero_->IsFire());
    EXPECT_FLOAT_EQ(ButtonScale(), 1);

    controller_->DisableController(); // the finish
    Press();
    // Two steps, so that a reaction arriving a frame late would be seen as well.
    Step(2);
    EXPECT_FALSE(hero_->IsFire()) << "a press is ignored";
    EXPECT_FLOAT_EQ(ButtonScale(), 1);
    // Ends the ignored touch, so the next Press is a new one and not the same finger still down.
    Release();
    Step(2);

    controller_->EnableController();
    Press();
    Step();
    EXPECT_TRUE(hero_->IsFire());
    // Switching off during a press does not stop the fire by itself, and the release then goes
    // unheard. The hero keeps firing until something else stops him.
    controller_->DisableController();
    Release();
    Step(2);
    EXPECT_TRUE(hero_->IsFire()) << "a release is ignored too";
}

TEST_F(ControllerTest, TheSKeyFiresWhateverTheSwitch) {
    MakeHero(true);
    // Death is used here as the real way to lose the controls. The key is read apart from the
    // switch, so it still sets the fire state.
    hero_->Death(); // switches the controls off
    ASSERT_FALSE(controller_->IsController());
    keys_.QueueKey(Host::KeyCode::S, true);
    Step();
    EXPECT_TRUE(hero_->IsFire());
    // The key was queued down once. Staying down over further steps has to keep the fire on
    // without another event.
    Step(3);
    EXPECT_TRUE(hero_->IsFire()) << "held";
    keys_.QueueKey(Host::KeyCode::S, false);
    Step();
    EXPECT_FALSE(hero_->IsFire());
}

TEST_F(ControllerTest, TheFireButtonIsHiddenAtDeathAndWithoutAWeapon) {
    MakeHero(true);
    // Read before the first step: the button starts active, and it is the start that hides it for
    // a hero without a weapon.
    EXPECT_TRUE(fireButton_->GameObject().ActiveSelf());
    RunFor(0.05f);
    EXPECT_FALSE(fireButton_->GameObject().ActiveSelf()) << "no weapon: hidden just after the start";
    hero_->FireBall();
    EXPECT_TRUE(fireButton_->GameObject().ActiveSelf());
    hero_->Death();
    EXPECT_FALSE(fireButton_->GameObject().ActiveSelf());
}

} // namespace
