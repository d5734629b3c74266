// Eggs, the items they release, fruit and the followers, in a small headless level with the
// hero, using the game's own item templates.
#include <gtest/gtest.h>

#include <string>

#include "game/play/foundation/constants.hpp"
#include "game/play/items/follow.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/items/item_egg.hpp"
#include "game/play/items/item_fruit.hpp"
#include "game/play/items/flower.hpp"
#include "game/play/items/hidden_extra_life_doll.hpp"
#include "game/play/items/hidden_fire_ball.hpp"
#include "game/play/items/hidden_honey_bee.hpp"
#include "game/play/items/hidden_key.hpp"
#include "game/play/items/hidden_ruby_ring.hpp"
#include "game/play/items/item_other.hpp"
#include "game/play/items/other_bonus_pot.hpp"
#include "game/play/items/other_control_pad.hpp"
#include "game/play/items/skateboard.hpp"
#include "game/play/items/stone_ax.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/render/text_mesh.hpp"
#include "support/torvik_fixture.hpp"

namespace {

using GameTest::HeroTest;

// Each name is a template file that the fixture copies. An item spawned by a test here has to be
// listed, or its template is not in the test's assets.
constexpr const char* kItemTemplates[] = {
    "StoneAx", "Skateboard", "Milk", "Flower", "LumifaeFairy", "EggPlant", "OtherControlPad", "OtherBonusPot",
    "HiddenFireBall", "HiddenMilk", "HiddenKey", "HiddenRubyRing", "HiddenExtraLifeDoll", "HiddenHoneyBee",
    "Follow_EggPlant", "Follow_LumifaeFairy", "ItemEgg", "ItemHiddenEgg", "ItemFruit"};

struct VisibleEgg {
    EggVisibleType type;
    const char* item;
};
// Pairs each visible egg type with the template it should release. The tests loop over it, so a
// new type is covered once it has a row here.
constexpr VisibleEgg kVisibleEggs[] = {
    {EggVisibleType::StoneAx, "StoneAx"},           {EggVisibleType::SkateBoard, "Skateboard"},
    {EggVisibleType::Milk, "Milk"},                 {EggVisibleType::Flower, "Flower"},
    {EggVisibleType::LumifaeFairy, "LumifaeFairy"}, {EggVisibleType::EggPlant, "EggPlant"},
    {EggVisibleType::ControlPad, "OtherControlPad"}, {EggVisibleType::BonusPot, "OtherBonusPot"}};

class ItemsTest : public HeroTest {
protected:
    ItemsTest() {
        // The real templates are read from the game's assets and copied, so the tests meet the
        // same components and values as the game does.
        const std::filesystem::path game = TORVIK_ASSETS_DIR;
        for (const char* name : kItemTemplates) {
            const std::string file = std::string("resources/") + name + ".template.json";
            // Without an overwrite option copy_file throws if the target exists, so a name listed
            // twice would fail the fixture.
            std::filesystem::copy_file(game / file, std::filesystem::path(assets_.Root()) / file);
        }
        // Floating points carry a text, so tests can read what they show.
        assets_.Write("resources/HudText.template.json",
                      R"({"objects": [{"id": 1, "name": "HudText", "components": [{"id": 2, "type": "Host::TextMesh"}]}]})");
        // Room for kicked eggs to land on either side.
        TestSupport::BuildRows(engine_, {"##############################"});
        // The hero comes last, when the templates are in place and there is ground to stand on.
        MakeHero();
    }

    float HeroX() const { return hero_->Transform().Position().x; }
    // Moves the hero itself (its character stays where it is).
    void HeroAt(float x) { hero_->Transform().Position({x, 1.6f, 0}); }
    // Gone or going: an object removed at the end of a frame is not read again.
    static bool Broken(const Host::Ref<Host::GameObject>& o) { return !o || o->IsDestroying(); }

    // An egg from the level's template, resting on the ground at `x`.
    template <class Egg> Egg& PlaceEgg(const char* name, float x) {
        // Made from the template directly, not taken from a pool, so a broken egg is destroyed and
        // not given back.
        Host::GameObject* o = engine_.Instantiate(name);
        EXPECT_NE(o, nullptr);
        o->Transform().Position({x, 1.25f, 0});
        // A few steps let the egg start and settle before the test touches it. The hero has to be
        // elsewhere meanwhile, or his contact could kick it early.
        Step(3);
        return *o->GetComponent<Egg>();
    }

    // Steps until `done` holds, at most `seconds` long.
    template <class Done> bool StepUntil(Done done, double seconds = 3) {
        // The condition is tested before each step, so one that already holds costs no time. The
        // limit is in game time, not real time.
        for (const double until = Now() + seconds; Now() < until; Step())
            if (done()) return true;
        // One more look after the last step, which may have met the condition just as the time ran
        // out.
        return done();
    }

    // An object carrying a hero bullet of the kind (never launched).
    template <class Bullet> Host::GameObject& BulletObject() {
        // It gets a tag and the bullet component but no collider here, so tests pass it to Catch
        // themselves and decide the moment of the hit.
        auto& o = scene_.Create("Bullet");
        o.Tag(Tags::BulletPlayer);
        o.AddComponent<Bullet>();
        return o;
    }

    // The character's own collider, moved by the test.
    Host::GameObject& PlayerBox(Host::Vector3 at) {
        // Stands in for the character that a hidden egg's area watches, while the hero is moved on
        // his own with HeroAt.
        auto& o = scene_.Create("PlayerBox");
        o.Tag(Tags::Player);
        o.Transform().Position(at);
        auto& body = o.AddComponent<Host::Rigidbody2D>();
        // Kinematic, so gravity leaves it alone and it stays exactly where a test puts it.
        body.BodyType(Host::RigidbodyType2D::Kinematic);
        o.AddComponent<Host::BoxCollider2D>().Size({0.5f, 0.5f});
        return o;
    }

    // The pooled item `name` spawned at `at`, with its component.
    template <class T> T& SpawnItem(const char* name, Host::Vector3 at = {8, 3, 0}) {
        // The item comes from its pool, so whether it is given back or destroyed after Catch can
        // be told apart.
        T* item = Pelmora::PoolUtils::Spawn<T>(std::string_view(name), at);
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }

    int Points() const { return score_->totalScore(); }
    // Collects the texts of the points shown, in the order Spawned returns them, and passes over
    // objects without a text.
    std::vector<std::string> FloatingTexts() {
        std::vector<std::string> out;
        for (auto* o : Spawned("HudText"))
            if (auto* t = o->GetComponent<Host::TextMesh>()) out.push_back(t->text);
        return out;
    }
};

// ---------------------------------------------------------------- visible eggs

TEST_F(ItemsTest, TheHeroKicksAnEggAwayFromHimself) {
    struct Case {
        float offset; // the egg's x minus the hero's
        // Up to and including 0.5 units the egg goes straight up. Beyond that it flies at 3 away
        // from the hero, so the row with 0.51 marks the far side of the edge.
        float vx;
    } cases[] = {{2, 3}, {-2, -3}, {0.5f, 0}, {-0.5f, 0}, {0, 0}, {0.51f, 3}};
    for (const Case& c : cases) {
        // Keeps the hero well away while the egg settles at 20, so the first kick is the one made
        // by the test.
        HeroAt(3);
        auto& egg = PlaceEgg<ItemEgg>("ItemEgg", 20);
        // Turns the offset into the hero's place: for an offset of 2 he stands at 18, to the left
        // of the egg, and kicks it right.
        HeroAt(20 - c.offset);
        egg.Catch(hero_->GameObject());
        EXPECT_TRUE(egg.IsAction);
        const Host::Vector2 v = egg.rigid->Velocity();
        EXPECT_FLOAT_EQ(v.x, c.vx) << "offset " << c.offset;
        EXPECT_FLOAT_EQ(v.y, 5) << "offset " << c.offset;
        // A kicked egg is not kicked again.
        egg.rigid->Velocity({0, 1});
        // The velocity was changed just before, so a second kick would show. With an offset of 2
        // it would bring x back to 3.
        egg.Catch(hero_->GameObject());
        EXPECT_FLOAT_EQ(egg.rigid->Velocity().x, 0);
        // The destruction completes during the step that follows, so the next round does not meet
        // this egg.
        engine_.Destroy(egg.GameObject());
        Step();
    }
}

TEST_F(ItemsTest, AKickedEggBreaksWhereItLandsAndReleasesItsItem) {
    for (const VisibleEgg& c : kVisibleEggs) {
        HeroAt(3);
        auto& egg = PlaceEgg<ItemEgg>("ItemEgg", 20);
        egg.eggType = c.type;
        // The egg destroys itself when it breaks, so it is followed through a reference that can
        // be tested afterwards.
        Host::Ref<Host::GameObject> object = &egg.GameObject();
        // An offset of 0.2 is inside the half unit that sends the egg straight up, which is why
        // the item can be expected at x = 20.
        HeroAt(19.8f);
        egg.Catch(hero_->GameObject());
        Step();
        // Being kicked is not enough to release the item. The egg has to come down first.
        EXPECT_TRUE(Spawned(c.item).empty()) << "in the air: " << c.item;
        ASSERT_TRUE(StepUntil([&] { return Broken(object); })) << c.item;
        auto released = Spawned(c.item);
        ASSERT_EQ(released.size(), 1u) << c.item;
        // Straight up and down: it breaks where it stood.
        EXPECT_NEAR(released[0]->Transform().Position().x, 20, 0.05f) << c.item;
        EXPECT_LT(released[0]->Transform().Position().y, 1.6f) << c.item;
        Host::Ref<Host::GameObject> item = released[0];
        Step(); // the hero beside it may collect it, and a collected axe is destroyed
        // Gives back an item that the hero did not take, so it is not lying around in the next
        // round. The reference is empty if the item was destroyed in the step above.
        if (item) Pelmora::PoolUtils::Despawn(item->Transform());
    }
}

TEST_F(ItemsTest, AnEggAtRestThatWasNeverKickedStays) {
    auto& egg = PlaceEgg<ItemEgg>("ItemEgg", 12);
    // Resting on the ground for a second must not count as a landing. Only an egg in action breaks
    // on the ground.
    RunFor(1);
    EXPECT_FALSE(egg.GameObject().IsDestroying());
    EXPECT_TRUE(Spawned("StoneAx").empty());
}

TEST_F(ItemsTest, TheSecondBulletBreaksAnEggAtOnceEvenInTheAir) {
    for (const auto& [type, item] : kVisibleEggs) {
        // Both weapons are tried for each type, since the count of hits does not depend on which
        // bullet makes them.
        for (bool fireBall : {false, true}) {
            auto& egg = PlaceEgg<ItemEgg>("ItemEgg", 12);
            egg.eggType = type;
            // Up in the air, falling.
            egg.Transform().Position({12, 4, 0});
            Host::GameObject& bullet =
                fireBall ? BulletObject<TorvikBulletFireBall>() : BulletObject<TorvikBulletStone>();
            egg.Catch(bullet);
            // The first hit is only counted. It neither kicks the egg, as the hero's touch would,
            // nor releases anything.
            EXPECT_EQ(egg.numberCrash, 1) << item;
            EXPECT_FALSE(egg.GameObject().IsDestroying()) << item;
            EXPECT_FALSE(egg.IsAction) << item;
            EXPECT_TRUE(Spawned(item).empty()) << item;
            // The same bullet object is used again: the egg counts hits, not different bullets.
            egg.Catch(bullet);
            // Checked without a step in between, because the break happens inside Catch and does
            // not wait for a landing.
            EXPECT_TRUE(egg.GameObject().IsDestroying()) << item;
            auto released = Spawned(item);
            ASSERT_EQ(released.size(), 1u) << item;
            // The egg was put at y = 4, so an item above 3 came out where the egg was hit. One
            // released on the ground would be near 1.25.
            EXPECT_GT(released[0]->Transform().Position().y, 3) << item;
            Host::Ref<Host::GameObject> spawned = released[0];
            Step(); // a collected item may be destroyed in this step
            if (spawned) Pelmora::PoolUtils::Despawn(spawned->Transform());
            engine_.Destroy(bullet);
        }
    }
}

TEST_F(ItemsTest, TwoThrownAxesBreakAnEggInFrontOfTheHero) {
    auto& egg = PlaceEgg<ItemEgg>("ItemEgg", 20);
    egg.eggType = EggVisibleType::Flower;
    egg.rigid->GravityScale(0); // held where the axes fly
    // A little above the hero and 1.2 units to his right, out of his own reach but in the path of
    // a thrown axe.
    egg.Transform().Position({HeroX() + 1.2f, hero_->Transform().Position().y + 0.2f, 0});
    hero_->StoneAx();
    // Shoot is called directly, so the fire button and the controls switch play no part here.
    hero_->Shoot();
    // An axe flies at 5 units a second and needs about a quarter of a second for 1.2 units, so 0.6
    // s is ample for the hit.
    RunFor(0.6f);
    EXPECT_EQ(egg.numberCrash, 1);
    EXPECT_TRUE(Spawned("Flower").empty());
    hero_->Shoot();
    RunFor(0.6f);
    EXPECT_EQ(Spawned("Flower").size(), 1u);
}

TEST_F(ItemsTest, AnythingElseTouchingAnEggDoesNothing) {
    auto& egg = PlaceEgg<ItemEgg>("ItemEgg", 20);
    auto& other = scene_.Create("Other");
    // The tag says bullet but there is no bullet component. The egg goes by the component, so the
    // tag alone must not count as a hit.
    other.Tag(Tags::BulletPlayer);
    egg.Catch(other);
    egg.Catch(*body_.object); // the framework character, not the hero
    EXPECT_FALSE(egg.IsAction);
    EXPECT_EQ(egg.numberCrash, 0);
}

TEST_F(ItemsTest, AnEggTypeOutsideTheTableReleasesNothing) {
    // The visible types run from 0 to 7 and the hidden ones from 0 to 5, so 8 and 6 are the first
    // values past each table.
    EXPECT_EQ(ReleasedItem(static_cast<EggVisibleType>(8)), nullptr);
    EXPECT_EQ(ReleasedItem(static_cast<EggHiddenType>(6)), nullptr);
    auto& egg = PlaceEgg<ItemEgg>("ItemEgg", 12);
    // A value far outside must still let the egg break. Only the release is skipped.
    egg.eggType = static_cast<EggVisibleType>(42);
    egg.Catch(BulletObject<TorvikBulletStone>());
    egg.Catch(BulletObject<TorvikBulletStone>());
    EXPECT_TRUE(egg.GameObject().IsDestroying());
    Step();
    // Counts the active objects of all pools together, so an item of an unexpected name would be
    // noticed too.
    EXPECT_EQ(engine_.Service<Host::Pools>().Get("Pools").ActiveCount(), 0);
}

TEST_F(ItemsTest, TheHeroWalkingIntoAnEggKicksItThroughHisContactRule) {
    // Far enough ahead that the hero is not touching it yet. This time the kick has to come from
    // his own contact handling and not from a direct call to Catch.
    auto& egg = PlaceEgg<ItemEgg>("ItemEgg", HeroX() + 1.5f);
    egg.eggType = EggVisibleType::Flower;
    body_.input->horizontal = 1;
    ASSERT_TRUE(StepUntil([&] { return egg.IsAction; }));
    // The hero is stopped once the egg is kicked, so he does not walk past the place where it
    // lands.
    body_.input->horizontal = 0;
    ASSERT_TRUE(StepUntil([&] { return !Spawned("Flower").empty(); }));
    // Kicked ahead of the hero.
    EXPECT_GT(Spawned("Flower")[0]->Transform().Position().x, HeroX());
}

// ---------------------------------------------------------------- hidden eggs

class HiddenEggTest : public ItemsTest {
protected:
    // A hidden egg hanging at (12, 3.5), its area reaching down to the ground.
    ItemHiddenEgg& PlaceHidden(EggHiddenType type) {
        Host::GameObject* o = engine_.Instantiate("ItemHiddenEgg");
        EXPECT_NE(o, nullptr);
        o->Transform().Position({12, 3.5f, 0});
        Step(3);
        auto& egg = *o->GetComponent<ItemHiddenEgg>();
        // The type is set after the egg has started, which works because the item is looked up
        // only when the egg breaks.
        egg.eggType = type;
        return egg;
    }
};

TEST_F(HiddenEggTest, HiddenEggsStartUnseen) {
    auto& egg = PlaceHidden(EggHiddenType::Key);
    // The reference has to be found even though the sprite is off, since popping the egg switches
    // it on again.
    ASSERT_NE(egg.GSprite.Get(), nullptr);
    EXPECT_FALSE(egg.GSprite->Enabled());
}

// Follows the whole sequence for each hidden type: an entry arms the egg, the hero's touch pops
// it, and the landing releases the item.
TEST_F(HiddenEggTest, TheCharacterEnteringThenTheHeroUnderItPopsTheEgg) {
    struct Case {
        EggHiddenType type;
        const char* item;
    } cases[] = {{EggHiddenType::FireBall, "HiddenFireBall"}, {EggHiddenType::Milk, "HiddenMilk"},
                 {EggHiddenType::Key, "HiddenKey"},           {EggHiddenType::RubyRing, "HiddenRubyRing"},
                 {EggHiddenType::ExtraLifeDoll, "HiddenExtraLifeDoll"}, {EggHiddenType::HoneyBee, "HiddenHoneyBee"}};
    for (const Case& c : cases) {
        auto& egg = PlaceHidden(c.type);
        Host::Ref<Host::GameObject> object = &egg.GameObject();
        // The box starts outside the area and is moved in later, so that the egg sees a real
        // entry.
        auto& player = PlayerBox({20, 1.6f, 0});
        Step(2);
        player.Transform().Position({12.2f, 1.6f, 0});
        Step(2);
        // The entry is remembered as 1. It is the condition that lets the hero's touch open the
        // egg.
        EXPECT_EQ(egg.addition, 1) << c.item;
        // The egg hangs at x = 12, so the hero is exactly 0.5 away, and the limit itself is
        // included.
        HeroAt(12.5f); // the edge of its width counts
        egg.Catch(hero_->GameObject());
        EXPECT_TRUE(egg.IsAction) << c.item;
        // Popping uses up the entry, so the same one cannot open the egg a second time.
        EXPECT_EQ(egg.addition, 0) << c.item;
        EXPECT_TRUE(egg.GSprite->Enabled()) << c.item;
        EXPECT_FLOAT_EQ(egg.rigid->Velocity().y, 5) << c.item;
        // Unlike a visible egg, this one has no sideways kick. It rises and falls in place, so the
        // item can be expected at x = 12.
        EXPECT_FLOAT_EQ(egg.rigid->Velocity().x, 0) << c.item;
        // Removes the box, so the next egg is armed by a fresh entry and not by one already
        // standing in its area.
        engine_.Destroy(player);
        ASSERT_TRUE(StepUntil([&] { return Broken(object); })) << c.item;
        auto released = Spawned(c.item);
        ASSERT_EQ(released.size(), 1u) << c.item;
        EXPECT_NEAR(released[0]->Transform().Position().x, 12, 0.05f) << c.item;
        EXPECT_LT(released[0]->Transform().Position().y, 1.6f) << "on the ground: " << c.item;
        Host::Ref<Host::GameObject> spawned = released[0];
        Step(); // a collected item may be destroyed in this step
        if (spawned) Pelmora::PoolUtils::Despawn(spawned->Transform());
    }
}

TEST_F(HiddenEggTest, TheEggStaysShutWithoutAnEntryOrAfterTheCharacterLeftSideways) {
    auto& egg = PlaceHidden(EggHiddenType::Milk);
    HeroAt(12);
    // Jumping into it without the character having entered the area.
    egg.Catch(hero_->GameObject());
    EXPECT_FALSE(egg.IsAction);

    auto& player = PlayerBox({20, 1.6f, 0});
    Step(2);
    player.Transform().Position({12, 1.6f, 0});
    Step(2);
    ASSERT_EQ(egg.addition, 1);
    // Out sideways: the entry is forgotten.
    player.Transform().Position({15, 1.6f, 0});
    Step(2);
    EXPECT_EQ(egg.addition, 0);
    // The hero still stands at 12, where an armed egg would open. This shows that the exit really
    // took the entry away.
    egg.Catch(hero_->GameObject());
    EXPECT_FALSE(egg.IsAction);
    EXPECT_FALSE(egg.GSprite->Enabled());
}

TEST_F(HiddenEggTest, LeavingTheAreaWithinTheEggsWidthKeepsTheEntry) {
    auto& egg = PlaceHidden(EggHiddenType::Milk);
    auto& player = PlayerBox({20, 1.6f, 0});
    Step(2);
    player.Transform().Position({12.3f, 1.6f, 0});
    Step(2);
    // Straight down out of the area's bottom.
    player.Transform().Position({12.3f, -5, 0});
    Step(2);
    EXPECT_EQ(egg.addition, 1);
    HeroAt(12.3f);
    egg.Catch(hero_->GameObject());
    EXPECT_TRUE(egg.IsAction);
}

TEST_F(HiddenEggTest, OnlyAHeroWithinTheWidthAndNoBulletOpensIt) {
    auto& egg = PlaceHidden(EggHiddenType::Milk);
    auto& player = PlayerBox({20, 1.6f, 0});
    Step(2);
    player.Transform().Position({12, 1.6f, 0});
    Step(2);
    ASSERT_EQ(egg.addition, 1);
    // The egg is armed, so a refusal comes from the bullet itself. The visible egg, by contrast,
    // counts such hits.
    egg.Catch(BulletObject<TorvikBulletFireBall>());
    egg.Catch(BulletObject<TorvikBulletStone>());
    // At 12.6 the hero is 0.6 from the centre, just past the limit.
    HeroAt(12.6f);
    egg.Catch(hero_->GameObject());
    EXPECT_FALSE(egg.IsAction);
    // Refused touches do not use up the entry, so the hero may still open the egg once he stands
    // in the right place.
    EXPECT_EQ(egg.addition, 1);
    // The edge on the other side, 0.5 to the left, is included as well.
    HeroAt(11.5f);
    egg.Catch(hero_->GameObject());
    EXPECT_TRUE(egg.IsAction);
}

// ---------------------------------------------------------------- items

TEST_F(ItemsTest, WeaponAndSkateboardItems) {
    auto& axe = SpawnItem<StoneAx>("StoneAx");
    axe.Catch();
    EXPECT_TRUE(hero_->IsStoneAx());
    // The axe is destroyed when taken, while the fire ball and the skateboard below are only
    // switched off and go back to their pool.
    EXPECT_TRUE(axe.GameObject().IsDestroying());
    Step();
    EXPECT_EQ(Playing("torvik_item"), 1);

    auto& fire = SpawnItem<HiddenFireBall>("HiddenFireBall");
    fire.Catch();
    EXPECT_TRUE(hero_->IsFireBall());
    // Taking the fire ball from an item has to drop the axe, just as calling the hero directly
    // does.
    EXPECT_FALSE(hero_->IsStoneAx());
    EXPECT_FALSE(fire.GameObject().ActiveSelf()); // given back
    EXPECT_FALSE(fire.GameObject().IsDestroying());

    auto& board = SpawnItem<Skateboard>("Skateboard");
    board.Catch();
    EXPECT_TRUE(hero_->IsSkateBoard());
    EXPECT_FALSE(board.GameObject().ActiveSelf());
    // The skateboard is also stored, not just set on this hero.
    EXPECT_TRUE(GameSharedPref::IsSkateBoard());
}

TEST_F(ItemsTest, MilkFillsTheBar) {
    for (const char* name : {"Milk", "HiddenMilk"}) {
        // Lowered before each round, since a bar still full from the first milk would hide a
        // second one that does nothing.
        bars_->SetBars(2);
        Host::Transform* t = Pelmora::PoolUtils::Spawn(std::string_view(name), {8, 3, 0});
        ASSERT_NE(t, nullptr);
        // Both kinds of milk are caught through the common interface, so the test needs neither of
        // their classes.
        t->GameObject().GetComponent<IItem>()->Catch();
        EXPECT_EQ(bars_->bars, kBars) << name;
        EXPECT_FALSE(t->GameObject().ActiveSelf()) << name;
    }
}

TEST_F(ItemsTest, StoredFindsKeyBeeBonusPotAndControlPad) {
    SpawnItem<HiddenKey>("HiddenKey").Catch();
    SpawnItem<HiddenHoneyBee>("HiddenHoneyBee").Catch();
    auto& pot = SpawnItem<OtherBonusPot>("OtherBonusPot");
    pot.Catch();
    auto& pad = SpawnItem<OtherControlPad>("OtherControlPad");
    pad.Catch();
    EXPECT_EQ(GameSharedPref::GetKey(), 1);
    EXPECT_EQ(GameSharedPref::GetBee(), 1);
    EXPECT_EQ(GameSharedPref::GetBonusPot(), 1);
    EXPECT_EQ(GameSharedPref::GetControlPad(), 1);
    // The total matches the two texts of 500 checked next, so the other two finds are stored
    // without giving points.
    EXPECT_EQ(Points(), 1000);
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"500", "500"}));
    EXPECT_FALSE(pot.GameObject().ActiveSelf());
    EXPECT_FALSE(pot.GameObject().IsDestroying());
    // The pad is destroyed when taken, but the pot above is given back. A change to how either is
    // created has to respect that.
    EXPECT_TRUE(pad.GameObject().IsDestroying());
    Step();
    // One sound for each of the four finds.
    EXPECT_EQ(Playing("torvik_item"), 4);
}

TEST_F(ItemsTest, EveryThirdRubyRingGivesALife) {
    const int lives = score_->totalLife();
    for (int ring = 1; ring <= 6; ++ring) {
        SpawnItem<HiddenRubyRing>("HiddenRubyRing").Catch();
        Step();
        // Integer division gives the expected lives: 0 after rings 1 and 2, 1 after ring 3, and 2
        // after ring 6. The count must therefore go on past the first life.
        EXPECT_EQ(score_->totalLife() - lives, ring / 3) << "ring " << ring;
    }
    // Six rings at 100 points each. The rings that bring a life score like the rest.
    EXPECT_EQ(Points(), 600);
}

TEST_F(ItemsTest, AnExtraLifeDollGivesOneLifeOnce) {
    const int lives = score_->totalLife();
    // Spawned right on the hero, so it is taken by contact and not by a direct call.
    auto& doll = SpawnItem<HiddenExtraLifeDoll>("HiddenExtraLifeDoll", hero_->Transform().Position());
    Step(2); // met through the hero's contact rule
    EXPECT_EQ(score_->totalLife(), lives + 1);
    EXPECT_FALSE(doll.GameObject().ActiveSelf());
    // The doll is already given back here, and a further call must not pay out again. The run that
    // follows would reveal a life added with a delay.
    doll.Catch(); // touching its place again
    RunFor(0.5f);
    EXPECT_EQ(score_->totalLife(), lives + 1);
}

TEST_F(ItemsTest, TheFlowerAndTheEmptyItem) {
    auto& flower = SpawnItem<Flower>("Flower");
    flower.Catch();
    EXPECT_TRUE(hero_->IsFlower());
    EXPECT_FALSE(flower.GameObject().ActiveSelf());

    auto& other = scene_.Create("Other");
    other.Tag(Tags::ItemChild);
    auto& nothing = other.AddComponent<ItemOther>();
    const int points = Points();
    nothing.Catch();
    // This item has no effect: it is not used up and gives no points, though it carries the same
    // tag as the items that do.
    EXPECT_TRUE(other.ActiveSelf());
    EXPECT_EQ(Points(), points);
}

TEST_F(ItemsTest, TheFairyAndTheEggPlantSendTheirFollowerAfterTheHero) {
    struct Case {
        const char* item;
        const char* follower;
    } cases[] = {{"LumifaeFairy", "Follow_LumifaeFairy"}, {"EggPlant", "Follow_EggPlant"}};
    for (const Case& c : cases) {
        Host::Transform* t = Pelmora::PoolUtils::Spawn(std::string_view(c.item), {8, 3, 0});
        ASSERT_NE(t, nullptr);
        t->GameObject().GetComponent<IItem>()->Catch();
        EXPECT_FALSE(t->GameObject().ActiveSelf()) << c.item;
        auto followers = Spawned(c.follower);
        // Each item must send exactly one follower, and of its own kind.
        ASSERT_EQ(followers.size(), 1u) << c.item;
        Follow* f = followers[0]->GetComponent<Follow>();
        EXPECT_TRUE(f->IsFollow);
        EXPECT_EQ(f->target.Get(), &hero_->Transform());
        // No step has run since the catch, so the follower is still where the item was. It starts
        // from there and not from the hero.
        EXPECT_EQ(followers[0]->Transform().Position(), (Host::Vector3{8, 3, 0}));
    }
    EXPECT_TRUE(hero_->IsLumifaeFairy());
    // Beside its follower each item has its own effect: the fairy sets a flag on the hero, the egg
    // plant sets the time of the bars.
    EXPECT_EQ(bars_->time, Constants::TimeBarsEggPlant);
}

// ---------------------------------------------------------------- fruit

TEST_F(ItemsTest, FruitScoresRefillsAndScoresDoubleAfterTheFlower) {
    bars_->SetBars(4);
    auto* first = engine_.Instantiate("ItemFruit")->GetComponent<ItemFruit>();
    first->Transform().Position(hero_->Transform().Position());
    // Set before the step in which the hero meets the fruit, because the refill is read when it is
    // taken: 4 + 3 gives the 7 below.
    first->bars = 3;
    Host::Ref<Host::GameObject> fruit = &first->GameObject();
    // The fruit has not been shown, yet it can be taken. Being unseen does not protect it.
    Step(2); // met through the hero's contact rule
    EXPECT_TRUE(Broken(fruit));
    EXPECT_EQ(Points(), 100);
    EXPECT_EQ(bars_->bars, 7);
    // One of two sounds may be played, so the test adds them up and asks for exactly one.
    EXPECT_EQ(Playing("torvik_fruit") + Playing("torvik_fruit_c"), 1);

    hero_->Flower();
    auto* second = engine_.Instantiate("ItemFruit")->GetComponent<ItemFruit>();
    second->Catch();
    // 100 for the first fruit and 200 for the second, which is caught after the flower.
    EXPECT_EQ(Points(), 300);
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"100", "200"}));
    // The bar never passes full.
    EXPECT_EQ(bars_->bars, 8);
}

TEST_F(ItemsTest, FruitShownBlinksFromTwoSecondsAndVanishesAtThreeAndAHalf) {
    auto* fruit = engine_.Instantiate("ItemFruit")->GetComponent<ItemFruit>();
    // Away from the hero, who would otherwise take the fruit before it could blink.
    fruit->Transform().Position({20, 3, 0});
    Host::SpriteRenderer* sprite = fruit->GSprite.Get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->Enabled());
    fruit->Show();
    EXPECT_TRUE(sprite->Enabled());
    // Steady until 2 s.
    for (float t = 0; t < 1.9f; t += 0.05f) {
        RunFor(0.05f);
        ASSERT_TRUE(sprite->Enabled()) << t;
    }
    int offs = 0;
    bool was = true;
    Host::Ref<Host::GameObject> object = &fruit->GameObject();
    // Adds 1.45 s to the 1.9 already run, which ends near 3.35 s, shortly before the fruit
    // vanishes.
    for (const double until = Now() + 1.45; Now() < until;) {
        Step();
        ASSERT_FALSE(Broken(object)) << Now();
        // Counts only the change from shown to hidden, so a blink lasting several frames counts
        // once.
        if (was && !sprite->Enabled()) ++offs;
        was = sprite->Enabled();
    }
    // About 1.35 s of blinking at 0.2 s a turn makes at least six.
    EXPECT_GE(offs, 6); // blinking every 0.2 s from 2 s on
    // Passes the limit: 1.9 + 1.45 + 0.2 is 3.55 s.
    RunFor(0.2f);
    EXPECT_TRUE(Broken(object));
}

TEST_F(ItemsTest, FruitCaughtBeforeItVanishesIsTakenOnce) {
    auto* fruit = engine_.Instantiate("ItemFruit")->GetComponent<ItemFruit>();
    fruit->Show();
    RunFor(1);
    fruit->Catch();
    // Runs to 4 s after Show, past the moment of vanishing, so a timer left from Show can neither
    // score again nor bring the fruit back.
    RunFor(3);
    EXPECT_EQ(Points(), 100);
    EXPECT_TRUE(engine_.FindObjectsOfType<ItemFruit>().empty());
}

// ---------------------------------------------------------------- followers

TEST_F(ItemsTest, AFollowerTrailsItsTargetThenFliesOffAndGoesBack) {
    auto& target = scene_.Create("Target");
    // The depth of 5 is deliberate: the follower has to stay at z = 0 and follow only in x and y.
    target.Transform().Position({10, 2, 5});
    auto& follower = SpawnItem<Follow>("Follow_EggPlant", {0, 0, 0});
    follower.SetTarget(&target.Transform());
    RunFor(3);
    // Up and to the left of the target, in the plane.
    const Host::Vector3 near = follower.Transform().Position();
    // The follower aims one unit left of the target and one above: 10 - 1 and 2 + 1.
    EXPECT_NEAR(near.x, 9, 0.05f);
    EXPECT_NEAR(near.y, 3, 0.05f);
    EXPECT_NEAR(near.z, 0, 0.05f);
    target.Transform().Position({14, 2, 0});
    RunFor(3);
    // The target moved to 14, so the place beside it is now 13. The offset is kept from wherever
    // the target is.
    EXPECT_NEAR(follower.Transform().Position().x, 13, 0.05f);
    // This brings the time since SetTarget to 9.9 s, just before the follower leaves.
    RunFor(3.9f);
    EXPECT_FALSE(follower.IsFlyingOff());
    RunFor(0.2f); // 10 s after the target was set: off it goes, from beside the target
    ASSERT_TRUE(follower.IsFlyingOff());
    RunFor(2.5f);
    // The flight takes about 3 s, so it is still under way here and over after the next 0.6 s.
    EXPECT_TRUE(follower.GameObject().ActiveSelf());
    RunFor(0.6f);
    EXPECT_FALSE(follower.GameObject().ActiveSelf());
    // The flight ends 20 to the right and 10 above where it began, at (33, 13). The place can
    // still be read because the follower is switched off, not destroyed.
    EXPECT_NEAR(follower.Transform().Position().x, 13 + 20, 0.1f);
    EXPECT_NEAR(follower.Transform().Position().y, 3 + 10, 0.1f);
}

TEST_F(ItemsTest, AReusedFollowerIgnoresTheTimerOfItsEarlierSpawn) {
    auto& target = scene_.Create("Target");
    auto& follower = SpawnItem<Follow>("Follow_LumifaeFairy", {0, 0, 0});
    follower.SetTarget(&target.Transform());
    RunFor(1);
    Pelmora::PoolUtils::Despawn(follower.Transform());
    Step();
    auto& again = SpawnItem<Follow>("Follow_LumifaeFairy", {0, 0, 0});
    // The pool has to hand back the same object. With a different one the old timer would have
    // nothing to disturb and the test would prove nothing.
    ASSERT_EQ(&again, &follower);
    again.SetTarget(&target.Transform());
    // This is about 10.5 s after the first SetTarget but only 9.5 s after the second, so a
    // follower that leaves now obeys the old timer.
    RunFor(9.5f); // the first timer would have fired at 10 s
    EXPECT_FALSE(again.IsFlyingOff());
    // Now 10.5 s after the second SetTarget. Ignoring the old timer must not have cancelled the
    // new one.
    RunFor(1);
    EXPECT_TRUE(again.IsFlyingOff());
}

} // namespace
