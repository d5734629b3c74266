// The hero: its contact rules by protection, hurt and death, item effects, the ray fans, and
// what it answers the framework.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/hero_hooks.hpp"
#include "game/play/camera/camera_script.hpp"
#include "game/play/items/item_base.hpp"
#include "game/play/platforms/jump_pop.hpp"
#include "game/play/level/level_manager.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/foundation/tags.hpp"
#include "game/play/items/item_fruit.hpp"
#include "host/ui/ui_label.hpp"
#include "support/torvik_fixture.hpp"

namespace {

using GameTest::HeroTest;

// Drives a real hero through contacts, hurts, death, item effects, ray checks and scene changes,
// and reads the results from the shared HeroTest fixture. The small Counting types override the
// call the hero makes on an item, egg, pad or platform and record it, so a test sees whether he
// reached the object. Tests that depend on starting state put it in place before MakeHero, then
// act on the hero and advance time with Step or RunFor. One-second waits let earlier sounds end so
// that later sound counts cover only the event under test.
struct CountingItem : ItemBase, IItem {
    int catches = 0;
    void Catch() override { ++catches; }
};

// Keeps the catcher instead of a count, because Catch receives the object that caught the egg and
// the test checks that it is the hero's.
struct CountingEgg : ItemBase, IEgg {
    Host::GameObject* by = nullptr;
    void Catch(Host::GameObject& who) override { by = &who; }
};

// Replaces the pad's Action with a counter, so finding a pad has no effect on the hero's movement.
struct CountingPad : JumpPop {
    int actions = 0;
    void Action() override { ++actions; }
};

// Counts Drop calls in place of the platform's own reaction, so it stays under the hero while the
// rays are tested.
struct CountingPlatform : PlatformMovement {
    int drops = 0;
    void Drop() override { ++drops; }
};

// Compares x and y only; a difference in z goes unnoticed.
void ExpectAt(Host::Vector3 got, Host::Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// ---------------------------------------------------------------- enemies and their shots

enum class Protection { None, SkateBoard, Fairy };

struct ContactCase {
    const char* tag;
    Protection protection;
};

// The tag becomes part of the test name, so it may hold only characters GoogleTest allows there.
// "Enemy" with Fairy gives "EnemyWithFairy".
std::string ContactName(const ContactCase& c) {
    static constexpr const char* kProtection[] = {"Unprotected", "OnSkateBoard", "WithFairy"};
    return std::string(c.tag) + kProtection[static_cast<int>(c.protection)];
}
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << ContactName(c);
}

class EnemyContact : public HeroTest, public testing::WithParamInterface<ContactCase> {};

// Only the tag varies between the two groups of cases, so enemies and their shots must be treated
// alike under each protection.
TEST_P(EnemyContact, ProtectionDecides) {
    const ContactCase c = GetParam();
    MakeHero();
    if (c.protection == Protection::SkateBoard) hero_->Skateboard();
    if (c.protection == Protection::Fairy) hero_->LumifaeFairy();
    RunFor(1); // the item sound is over
    const Host::Vector3 at = hero_->Transform().Position();
    // Held by a Ref, since two of the three protections destroy the enemy; the Ref then tests
    // false.
    Host::Ref<Host::GameObject> enemy = &Touching(c.tag);

    Step();

    switch (c.protection) {
    case Protection::None:
        EXPECT_TRUE(hero_->IsDeath());
        EXPECT_EQ(Popups(), 1);
        // Without protection the enemy survives the contact.
        EXPECT_TRUE(enemy);
        EXPECT_TRUE(Spawned("Explosion").empty());
        break;
    case Protection::SkateBoard:
        EXPECT_FALSE(hero_->IsDeath());
        EXPECT_FALSE(hero_->IsSkateBoard());
        // The board's animation override and its stored flag must go together with the board
        // itself.
        EXPECT_FALSE(body_.character->OverrideState().has_value());
        EXPECT_EQ(store_.GetInt("ska"), 0);
        EXPECT_EQ(bars_->bars, kBars - 2);
        EXPECT_EQ(Playing("torvik_enemy_die"), 1);
        EXPECT_FALSE(enemy);
        // ASSERT guards the index on the next line.
        ASSERT_EQ(Spawned("Explosion").size(), 1u);
        ExpectAt(Spawned("Explosion")[0]->Transform().Position(), at);
        RunFor(0.3f);
        EXPECT_GT(body_.FeetY(), kFeet.y + 0.3f) << "bounces";
        break;
    case Protection::Fairy:
        EXPECT_FALSE(hero_->IsDeath());
        EXPECT_EQ(bars_->bars, kBars);
        // The 50 points must reach both the running total and the stored score.
        EXPECT_EQ(score_->totalScore(), 50);
        EXPECT_EQ(store_.GetInt("h_score"), 50);
        EXPECT_EQ(Playing("torvik_stone"), 1);
        EXPECT_FALSE(enemy);
        ASSERT_EQ(Spawned("Explosion").size(), 1u);
        ExpectAt(Spawned("Explosion")[0]->Transform().Position(), at);
        break;
    }
    if (c.protection != Protection::None) {
        EXPECT_EQ(Popups(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Hero, EnemyContact,
                         testing::Values(ContactCase{"Enemy", Protection::None},
                                         ContactCase{"Enemy", Protection::SkateBoard},
                                         ContactCase{"Enemy", Protection::Fairy},
                                         ContactCase{"BulletEnemy", Protection::None},
                                         ContactCase{"BulletEnemy", Protection::SkateBoard},
                                         ContactCase{"BulletEnemy", Protection::Fairy}),
                         [](const auto& info) { return ContactName(info.param); });

// The first hit uses up the board although the hero survives it, so the second enemy meets him
// unprotected.
TEST_F(HeroTest, TheSkateBoardAbsorbsOneHitThenTheNextKills) {
    MakeHero();
    hero_->Skateboard();
    Touching(Tags::Enemy);
    RunFor(0.5f);
    ASSERT_FALSE(hero_->IsDeath());
    Touching(Tags::Enemy, "Second");
    Step();
    EXPECT_TRUE(hero_->IsDeath());
    EXPECT_EQ(Popups(), 1);
}

// Two contacts in one step score 2 x 50 = 100 and leave two explosions. The fairy is still on
// after 9.8 s and off 0.3 s later, which brackets the 10 s, and an enemy after that kills.
TEST_F(HeroTest, TheFairyDestroysEveryEnemyForFiftyPointsEachForTenSeconds) {
    scene_.Create("Level").AddComponent<LevelManager>(); // the fairy's end plays the level music again
    MakeHero();
    hero_->LumifaeFairy();
    Touching(Tags::Enemy);
    Touching(Tags::BulletEnemy, "Shot");
    Step();
    EXPECT_EQ(score_->totalScore(), 100);
    EXPECT_EQ(Spawned("Explosion").size(), 2u);
    RunFor(9.8f);
    EXPECT_TRUE(hero_->IsLumifaeFairy());
    RunFor(0.3f);
    EXPECT_FALSE(hero_->IsLumifaeFairy());
    EXPECT_TRUE(soundManager_->IsMusicPlay("music_all"));
    Touching(Tags::Enemy, "Late");
    Step();
    EXPECT_TRUE(hero_->IsDeath());
}

// ---------------------------------------------------------------- hurt and death

TEST_F(HeroTest, RepeatedHurtsWithinASecondCostTwoSegmentsEachAndPlayTheHurtOnce) {
    // The hurt state does not shield the bar; it only keeps the animation from restarting. Hurts
    // at 0 s, 0.5 s and 0.5 s cost 6 segments in all, and the state still ends about 1 s after the
    // first.
    MakeHero();
    hero_->Hurt();
    EXPECT_EQ(bars_->bars, kBars - 2);
    EXPECT_TRUE(hero_->IsHurt());
    EXPECT_EQ(anim_->CurrentStateName(), "HURT");

    // Leaves HURT on purpose, so a replay by the next hurt would be visible as a state change.
    anim_->Play("IDLE");
    RunFor(0.5f);
    hero_->Hurt();
    EXPECT_EQ(bars_->bars, kBars - 4);
    EXPECT_EQ(anim_->CurrentStateName(), "IDLE") << "not played again while hurt";
    hero_->Hurt();
    EXPECT_EQ(bars_->bars, kBars - 6);

    RunFor(0.4f);
    EXPECT_TRUE(hero_->IsHurt());
    RunFor(0.2f);
    EXPECT_FALSE(hero_->IsHurt()) << "one second after the first hurt, not after the last";
    hero_->Hurt();
    EXPECT_EQ(bars_->bars, kBars - 8);
    EXPECT_EQ(anim_->CurrentStateName(), "HURT");
}

TEST_F(HeroTest, DeathRunsOnceAndTheBodyFallsOffTheLevel) {
    MakeHero();
    // The axe and the board are taken first, so the zeros checked after death show that the stored
    // flags were cleared.
    hero_->StoneAx();
    hero_->Skateboard();
    RunFor(1);
    const float y = body_.object->Transform().Position().y;

    hero_->Death();
    // The second call must add no popup, death count or sound.
    hero_->Death(); // a death zone right after an enemy
    EXPECT_EQ(Popups(), 1);
    EXPECT_EQ(store_.GetInt("total_death"), 1);
    EXPECT_EQ(Playing("torvik_die_c"), 1);
    // With the character switched off, the ground no longer holds the body, which lets it fall in
    // the last part of the test.
    EXPECT_FALSE(body_.character->Enabled());
    EXPECT_FALSE(controller_->IsController());
    EXPECT_TRUE(bars_->_isStop);
    EXPECT_EQ(store_.GetInt("stoneAxa"), 0);
    EXPECT_EQ(store_.GetInt("fireBalla"), 0);
    EXPECT_EQ(store_.GetInt("ska"), 0);
    EXPECT_EQ(anim_->CurrentStateName(), "DEATH");
    EXPECT_FALSE(soundManager_->IsMusicPlay("music_all"));

    RunFor(0.3f);
    EXPECT_GT(body_.object->Transform().Position().y, y) << "jumps up";
    RunFor(2);
    EXPECT_LT(body_.object->Transform().Position().y, y - 1) << "then falls through the ground";
    // A call long after the fall is ignored as well, so the guard is not just a short delay.
    hero_->Death();
    EXPECT_EQ(Popups(), 1);
    EXPECT_EQ(store_.GetInt("total_death"), 1);
}

TEST_F(HeroTest, DeathMakesNoPathCameraWhereThereIsNone) {
    MakeHero();
    hero_->Death();
    // Stopping the camera on death must not create one as a side effect of looking for it.
    EXPECT_TRUE(engine_.FindObjectsOfType<CameraPath::CameraScript>().empty());
    EXPECT_EQ(Popups(), 1);
}

TEST_F(HeroTest, DeathStopsTheScenesPathCamera) {
    // Added before the hero exists, so it is already in the scene when he is made and when he
    // dies.
    auto* camera = &engine_.FindWithTag("MainCamera")->AddComponent<CameraPath::CameraScript>();
    MakeHero();
    hero_->Death();
    EXPECT_TRUE(camera->IsStop);
    EXPECT_EQ(engine_.FindObjectsOfType<CameraPath::CameraScript>().size(), 1u);
}

TEST_F(HeroTest, ADeadHeroNeitherCollectsNorShootsNorBounces) {
    MakeHero();
    auto& pad = scene_.Create("Pad");
    pad.Tag(Tags::JumpPop);
    pad.Layer(10);
    // The pad is 0.1 high and centred 0.05 below the feet, so its top is level with them.
    pad.Transform().Position({kFeet.x, kFeet.y - 0.05f, 0});
    pad.AddComponent<Host::BoxCollider2D>().Size({2, 0.1f});
    auto& padAction = pad.AddComponent<CountingPad>();
    // The mask bit must match the pad's layer 10, or the rays would pass over it.
    hero_->itemMask = 1 << 10;
    hero_->StoneAx();
    RunFor(0.1f);
    // Without this check, an unchanged count after death could also mean that the pad was never
    // found.
    ASSERT_GT(padAction.actions, 0) << "alive, the fan finds the pad";

    hero_->Death();
    // Read after Death, so pad actions from his last living frames are not held against him.
    const int actions = padAction.actions;
    auto& item = Touching(Tags::ItemChild, "Item").AddComponent<CountingItem>();
    Touching(Tags::Enemy);
    // He took the axe while alive, so the missing shot is due to death and not to lacking a
    // weapon.
    hero_->IsFire(true);
    RunFor(1);
    EXPECT_EQ(padAction.actions, actions);
    EXPECT_EQ(item.catches, 0);
    EXPECT_TRUE(engine_.FindObjectsOfType<TorvikBulletStone>(true).empty()) << "no shot, not even one given back";
    EXPECT_EQ(Popups(), 1);
}

TEST_F(HeroTest, EggsAndItemsAreCaughtByTheHero) {
    MakeHero();
    auto& item = Touching(Tags::ItemChild, "Item").AddComponent<CountingItem>();
    auto& egg = Touching(Tags::Egg, "Egg").AddComponent<CountingEgg>();
    Step();
    EXPECT_EQ(item.catches, 1);
    // The egg must receive the hero's own object.
    EXPECT_EQ(egg.by, &hero_->GameObject());
}

// ---------------------------------------------------------------- item effects

// What the player sees of each item: the bar's segments, the lives and score labels, and the
// sounds; the finds the map shows later are kept in the stored progress.
TEST_F(HeroTest, ItemEffects) {
    // Stored before MakeHero, so that the first label reads x3.
    store_.SetInt("h_life", 3);
    auto label = [&](const char* name) -> Host::UILabel& { return scene_.Create(name).AddComponent<Host::UILabel>(); };
    Host::UILabel& lives = label("TxtLife");
    Host::UILabel& points = label("TxtScore");
    score_->TxtLife = &lives;
    score_->TxtScore = &points;
    MakeHero();
    ASSERT_EQ(lives.text, "x3");
    // Counts active segments instead of reading bars_->bars, so the display itself is tested.
    auto shown = [&] {
        int n = 0;
        for (const auto& segment : bars_->barList) n += segment->ActiveSelf();
        return n;
    };

    // Starts from a partly empty bar, since milk on a full one would show no change.
    bars_->SetBars(3);
    ASSERT_EQ(shown(), 3);
    hero_->Milk();
    EXPECT_EQ(shown(), kBars) << "milk: the whole bar shows again";
    EXPECT_EQ(Playing("torvik_item"), 1);

    RunFor(1); // the sounds played so far are over
    hero_->ExtraLifeDoll();
    EXPECT_EQ(lives.text, "x4") << "the doll: one life more";
    EXPECT_EQ(Playing("torvik_1up"), 1);
    RunFor(2);
    // Two rings change nothing and the third gives the life, so x4 must hold before it and x5
    // after it.
    hero_->RubyRing();
    hero_->RubyRing();
    EXPECT_EQ(lives.text, "x4");
    EXPECT_EQ(Playing("torvik_1up"), 0);
    hero_->RubyRing();
    EXPECT_EQ(lives.text, "x5") << "every third ring";
    EXPECT_EQ(Playing("torvik_1up"), 1);

    RunFor(2);
    hero_->BonusPot();
    hero_->ControlPad();
    hero_->HoneyBee();
    hero_->Key();
    // The four finds are taken without advancing time, so their sounds are still playing together.
    EXPECT_EQ(Playing("torvik_item"), 4) << "each find sounds";
    EXPECT_EQ(store_.GetInt("adv_bonuspot"), 1);
    EXPECT_EQ(store_.GetInt("adv_controlpad"), 1);
    EXPECT_EQ(store_.GetInt("adv_bee"), 1);
    EXPECT_EQ(store_.GetInt("adv_key"), 1);

    // The flower: fruit caught after it scores double on the score label.
    auto fruit = [&] {
        // Each call makes a new fruit and catches it directly, without a contact.
        auto& f = scene_.Create("Fruit").AddComponent<ItemFruit>();
        f.Catch();
    };
    fruit();
    EXPECT_EQ(points.text, "100");
    hero_->Flower();
    fruit();
    // 100 from the first fruit plus 200 from the doubled second one.
    EXPECT_EQ(points.text, "300");
}

TEST_F(HeroTest, ASecondSkateBoardChangesNothing) {
    MakeHero();
    hero_->Skateboard();
    EXPECT_TRUE(hero_->IsSkateBoard());
    EXPECT_EQ(body_.character->OverrideState().value_or(""), Torvik::kSkateBoardOverride);
    EXPECT_EQ(store_.GetInt("ska"), 1);
    RunFor(1);
    // The first board's sound has ended by now, so any one-shot found would belong to this call.
    hero_->Skateboard();
    EXPECT_TRUE(OneShots().empty()) << "not even the item sound";
    EXPECT_TRUE(hero_->IsSkateBoard());
}

// Taken 1 s into the drain, the eggplant makes the next segment due at 3 s: none is lost at 2.9 s,
// one at 3.1 s. The interval is then 4 s again, counted from about 3 s, so the bar holds at 6.8 s
// and loses its second segment by 7 s.
TEST_F(HeroTest, TheEggPlantDrainsEveryTwoSecondsForTwoSeconds) {
    MakeHero();
    bars_->RunBarsTimer();
    RunFor(1);
    hero_->EggPlant(); // the drain starts again at 2 s
    RunFor(1.9f);
    EXPECT_EQ(bars_->bars, kBars);
    RunFor(0.2f);
    EXPECT_EQ(bars_->bars, kBars - 1);
    EXPECT_EQ(bars_->time, 4) << "and again at 4 s";
    RunFor(3.7f);
    EXPECT_EQ(bars_->bars, kBars - 1);
    RunFor(0.2f);
    EXPECT_EQ(bars_->bars, kBars - 2);
}

// ---------------------------------------------------------------- ray fans

struct FanCase {
    const char* what;
    // RightHalf starts at 3.05 and LeftHalf ends at 2.95, so neither reaches the box's middle at
    // 3.0 and each lies under one side.
    float left, right; // the platform's extent under the hero's box (x 2.65 to 3.35)
    bool parented;
};
void PrintTo(const FanCase& c, std::ostream* os) {
    *os << c.what;
}

class PlatformFan : public HeroTest, public testing::WithParamInterface<FanCase> {};

TEST_P(PlatformFan, TheRightmostRayDecides) {
    const FanCase c = GetParam();
    MakeHero();
    auto& platform = scene_.Create("Platform");
    platform.Layer(9);
    // Turns the extent into a centre and a width: 3.05 to 4 becomes a box at 3.525 that is 0.95
    // wide.
    platform.Transform().Position({(c.left + c.right) / 2, kFeet.y - 0.05f, 0});
    platform.AddComponent<Host::BoxCollider2D>().Size({c.right - c.left, 0.1f});
    auto& mover = platform.AddComponent<CountingPlatform>();
    mover.IsDrop = true;
    // Must name the platform's layer 9, otherwise the rays find nothing and even the Whole case
    // fails.
    hero_->platformMask = 1 << 9;
    Step(3);
    // Standing on a platform makes it the parent of the hero's body. LeftHalf lies under his left
    // side, yet he must not be attached.
    EXPECT_EQ(body_.object->Transform().Parent() == &platform.Transform(), c.parented);
    if (c.parented) {
        EXPECT_GT(mover.drops, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Hero, PlatformFan,
                         testing::Values(FanCase{"Whole", 2, 4, true}, FanCase{"RightHalf", 3.05f, 4, true},
                                         FanCase{"LeftHalf", 2, 2.95f, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HeroTest, OnlyDroppingPlatformsAreDropped) {
    MakeHero();
    auto& platform = scene_.Create("Platform");
    platform.Layer(9);
    platform.Transform().Position({kFeet.x, kFeet.y - 0.05f, 0});
    platform.AddComponent<Host::BoxCollider2D>().Size({2, 0.1f});
    auto& mover = platform.AddComponent<CountingPlatform>();
    // IsDrop keeps its default here: the hero is still parented to the platform, but Drop must not
    // be called.
    hero_->platformMask = 1 << 9;
    Step(3);
    EXPECT_EQ(body_.object->Transform().Parent(), &platform.Transform());
    EXPECT_EQ(mover.drops, 0);
}

TEST_F(HeroTest, JumpPadsAreFoundByTagOnTheItemLayer) {
    MakeHero();
    hero_->itemMask = 1 << 10;
    // Both pads share the layer, size and component, so the tag alone explains a different count.
    auto pad = [&](const char* tag, float x) -> CountingPad& {
        auto& o = scene_.Create("Pad");
        o.Tag(tag);
        o.Layer(10);
        o.Transform().Position({x, kFeet.y - 0.05f, 0});
        o.AddComponent<Host::BoxCollider2D>().Size({0.3f, 0.1f});
        return o.AddComponent<CountingPad>();
    };
    // The pad covers x 2.55 to 2.85, which includes the box's left edge at 2.65 but not its
    // middle.
    CountingPad& tagged = pad(Tags::JumpPop, 2.7f); // under the leftmost ray only
    CountingPad& untagged = pad(Tags::Untagged, 3.3f);
    Step();
    // One step gives exactly one action, even if several rays were to meet the same pad.
    EXPECT_EQ(tagged.actions, 1);
    EXPECT_EQ(untagged.actions, 0);
}

// ---------------------------------------------------------------- the hero in its level

TEST_F(HeroTest, TheHerosObjectHasItsOwnTag) {
    MakeHero();
    EXPECT_EQ(hero_->GameObject().Tag(), Torvik::kTag);
    // A shared tag would let code that looks for these tags mistake the hero for something else.
    for (const char* taken : {Tags::Untagged, Tags::Inaminate, Tags::Egg, Tags::Enemy, Tags::Player})
        EXPECT_NE(hero_->GameObject().Tag(), taken);
}

TEST_F(HeroTest, TheFrameworkAsksTheLiveHero) {
    MakeHero();
    Kinetra::HeroHooks& hooks = Kinetra::HeroHooks::Current();
    EXPECT_FALSE(hooks.IsSkateBoard());
    EXPECT_FALSE(hooks.IsHurt());
    EXPECT_TRUE(hooks.IsController());
    hero_->Skateboard();
    hero_->Hurt();
    // Turned off so that the true expected after the scene change cannot be a leftover of this
    // hero's state.
    controller_->DisableController();
    EXPECT_TRUE(Kinetra::HeroHooks::Current().IsSkateBoard());
    EXPECT_TRUE(Kinetra::HeroHooks::Current().IsHurt());
    EXPECT_FALSE(Kinetra::HeroHooks::Current().IsController());
    RunFor(1);
    Kinetra::HeroHooks::Current().PlayJumpSound();
    EXPECT_EQ(Playing("torvik_jump_c"), 1);

    // With the hero gone, the hooks fall back to no board, no hurt and control allowed. They are
    // fetched again through Current(), not through the reference taken at the start.
    engine_.LoadSceneNow("Test"); // the level is left
    EXPECT_FALSE(Kinetra::HeroHooks::Current().IsSkateBoard());
    EXPECT_FALSE(Kinetra::HeroHooks::Current().IsHurt());
    EXPECT_TRUE(Kinetra::HeroHooks::Current().IsController());
}

TEST_F(HeroTest, PendingEffectsEndWithTheirLevel) {
    MakeHero();
    hero_->LumifaeFairy();
    hero_->EggPlant();
    engine_.LoadSceneNow("Test");
    // Runs past both pending ends, 2 s for the eggplant and 10 s for the fairy.
    RunFor(11);
    EXPECT_EQ(engine_.FindObjectOfType<LevelManager>(), nullptr) << "the fairy's end did not reach the next scene";
    EXPECT_EQ(engine_.FindObjectOfType<LifeBars>(), nullptr) << "nor the eggplant's";
}

TEST_F(HeroTest, SetPositionMovesTheCharacter) {
    MakeHero();
    hero_->SetPosition({7, 4, 0});
    ExpectAt(body_.object->Transform().Position(), {7, 4, 0});
    // Moving the hero does not move his check point, which stays where he started.
    EXPECT_NEAR(hero_->checkPointPos.x, kFeet.x, 1e-3f) << "the start is the check point";
    hero_->GoToCheckPoint();
    // Returning places the body 7.46 to the left of the check point, not on it.
    EXPECT_NEAR(body_.object->Transform().Position().x, kFeet.x - 7.46f, 1e-3f);
}

} // namespace
