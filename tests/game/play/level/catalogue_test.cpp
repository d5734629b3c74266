// The ready-to-place level objects, made from their real templates in the hero's small level
// (ground x 0..10, top at y 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/play/enemies/boss.hpp"
#include "game/play/enemies/enemy_base.hpp"
#include "game/play/hazards/inaminate_rock.hpp"
#include "game/play/hazards/inaminate_fire.hpp"
#include "game/play/hazards/inaminate_boulder.hpp"
#include "game/play/hazards/inaminate_icicle.hpp"
#include "game/play/platforms/jump_pop.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/core/layers.hpp"
#include "host/render/sprite_renderer.hpp"
#include "support/torvik_fixture.hpp"

namespace GameTest {
namespace {

// Puts real level-object templates into a test's asset folder, makes objects from them and runs
// the engine to see how they behave. Building the fixture copies the templates named here and
// loads the layer table, so both are ready before a test body makes its first object. Place then
// makes an object and moves it into position, and the tests advance time with Step or RunFor
// before reading positions, flags or hit points. A template must be listed here for its real
// version to be used.
constexpr const char* kCatalogue[] = {
    "Rock", "Fire", "Boulder", "Icicle", "InaminateFlower", "enm_coyote", "PlatformMove", "PlatformDrop",
    "JumpPop", "SkyPassage", "EnemyWalker", "EnemySnail", "EnemyFrog", "enm_octopi", "enm_drusk", "enm_vurlo",
    "Boss", "corba_bullet", "stone_bullet", "boss_death", "Explosion"};

class CatalogueTest : public HeroTest {
protected:
    static constexpr float kGroundTop = 1;

    CatalogueTest() {
        const std::filesystem::path from = std::filesystem::path(TORVIK_ASSETS_DIR) / "resources";
        const std::filesystem::path to = std::filesystem::path(assets_.Root()) / "resources";
        for (const char* name : kCatalogue) {
            const std::string file = std::string(name) + ".template.json";
            // over the hero fixture's bare stand-ins
            std::filesystem::copy_file(from / file, to / file, std::filesystem::copy_options::overwrite_existing);
        }
        // The templates' layers come from this table, so masks made here are looked up in it too.
        Host::Layers::LoadFromFile(std::string(TORVIK_ASSETS_DIR) + "/layers.json");
    }

    // Throws on an unknown template rather than returning null, so callers can use the reference
    // without a check and the test ends there.
    Host::GameObject& Place(const char* name, Host::Vector3 at) {
        Host::GameObject* o = engine_.Instantiate(name);
        if (!o) throw std::runtime_error(std::string("no template ") + name);
        o->Transform().Position(at);
        return *o;
    }
    // Matches the whole class name and looks at the object's own components, not those of its
    // children.
    static bool Has(const Host::GameObject& o, const std::string& component) {
        return std::any_of(o.Components().begin(), o.Components().end(),
                           [&](const auto& c) { return c->ClassName() == component; });
    }
};

TEST_F(CatalogueTest, EveryTemplateMakesItsObjectWithItsTagAndArt) {
    struct Case {
        const char* name;
        const char* component;
        const char* tag;
    };
    // The boss_death template is left out because the next test checks it by its picture names.
    const Case cases[] = {
        {"Rock", "InaminateRock", Tags::Inaminate},
        {"Fire", "InaminateFire", Tags::Inaminate},
        {"Boulder", "InaminateBoulder", Tags::Inaminate},
        {"Icicle", "InaminateIcicle", Tags::Inaminate},
        {"InaminateFlower", "InaminateFlower", Tags::Untagged},
        {"enm_coyote", "EnemyMovement", Tags::Enemy},
        {"PlatformMove", "PlatformMovement", Tags::Untagged},
        {"PlatformDrop", "PlatformMovement", Tags::Untagged},
        {"JumpPop", "JumpPop", Tags::JumpPop},
        {"SkyPassage", "GotoSky", Tags::Untagged},
        {"EnemyWalker", "EnemyMovement", Tags::Enemy},
        {"EnemySnail", "EnemyMovement", Tags::Enemy},
        {"EnemyFrog", "EnemyBrogg", Tags::Enemy},
        {"enm_octopi", "EnemyPath", Tags::Enemy},
        {"enm_drusk", "EnemyPath", Tags::Enemy},
        {"enm_vurlo", "EnemyPath", Tags::Enemy},
        {"Boss", "Boss", Tags::Enemy},
        {"corba_bullet", "EnemyBullet", Tags::BulletEnemy},
        {"stone_bullet", "BulletEnemyGrenade", Tags::BulletEnemy},
        {"Explosion", "Explosion", Tags::Untagged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spot is past the ground's right end at x 10, and no step is run, so the objects can
        // share it without moving.
        Host::GameObject& o = Place(c.name, {20, 5, 0});
        EXPECT_EQ(o.Name(), c.name);
        EXPECT_TRUE(Has(o, c.component));
        EXPECT_TRUE(o.CompareTag(c.tag));
        // The picture may sit on a child object. If none is found, the ASSERT below ends the whole
        // test, so later cases go unchecked.
        const auto* picture = o.GetComponentInChildren<Host::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->sprite);
    }
    // Checked after the loop, so a complaint logged while making any of the objects fails the
    // test.
    EXPECT_EQ(log_.Count("error"), 0);
    EXPECT_EQ(log_.Count("warning"), 0);
}

TEST_F(CatalogueTest, TheBossPiecesHaveTheEightPicturesTheBurstAsksFor) {
    Host::GameObject& piece = Place("boss_death", {20, 5, 0});
    auto* picture = piece.GetComponent<Host::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    // Picture names count from 1, so the last one asked for is image- followed by kPieces.
    for (int i = 1; i <= Boss::kPieces; ++i) EXPECT_TRUE(picture->SpriteName("image-" + std::to_string(i))) << i;
}

TEST_F(CatalogueTest, AWokenWalkerAndBoulderGoLeftAlongTheGround) {
    for (const char* name : {"EnemyWalker", "Boulder"}) {
        SCOPED_TRACE(name);
        Host::GameObject& o = Place(name, {8, kGroundTop, 0});
        Step(30);
        EXPECT_NEAR(o.Transform().Position().x, 8, 1e-3f) << "waits until woken";
        // Each object is woken through whichever component it has. One with neither would stay at
        // x 8 and fail the check for x below 7.
        if (auto* enemy = o.GetComponent<EnemyBase>()) enemy->Movement();
        if (auto* boulder = o.GetComponent<InaminateBoulder>()) boulder->Movement();
        RunFor(1);
        EXPECT_LT(o.Transform().Position().x, 7);
        EXPECT_NEAR(o.Transform().Position().y, kGroundTop, 0.05f) << "on the ground, not through it";
        // Both objects start at x 8, so the first is destroyed and a step run before the second
        // takes its place.
        engine_.Destroy(o);
        Step();
    }
}

TEST_F(CatalogueTest, AnIcicleFallsOnceTheHeroWalksIntoItsLine) {
    MakeHero();
    Host::GameObject& o = Place("Icicle", {8, kGroundTop + 4.5f, 0}); // its line 3 wide, 1.5 up
    auto* icicle = o.GetComponent<InaminateIcicle>();
    Step(10);
    EXPECT_FALSE(icicle->IsAction) << "the hero is left of the line";
    // The hero is set down at x 6 instead of walking there, and two steps let the icicle notice.
    // It then falls from y 5.5 to rest at about 2.2.
    body_.object->Transform().Position({6, kFeet.y + 0.8f, 0});
    Step(2);
    EXPECT_TRUE(icicle->IsAction);
    RunFor(1.5f);
    EXPECT_NEAR(o.Transform().Position().y, kGroundTop + 1.2f, 0.05f) << "fallen, resting on the ground";
}

TEST_F(CatalogueTest, AMovingPlatformSetsOffByItselfAndComesBack) {
    Host::GameObject& o = Place("PlatformMove", {3, 3, 0});
    float furthest = 3;
    for (int i = 0; i < 240; ++i) {
        Step();
        // The turning point is not fixed here, so the farthest x is recorded. The platform must
        // pass 5 and end over 1 short of its farthest point; one that stopped at the far end would
        // fail the second check.
        furthest = std::max(furthest, o.Transform().Position().x);
    }
    EXPECT_GT(furthest, 5);
    EXPECT_LT(o.Transform().Position().x, furthest - 1) << "on its way back";
}

TEST_F(CatalogueTest, AJumpPadThrowsTheHeroWellAboveAnOrdinaryJump) {
    MakeHero();
    body_.character->layerMask = static_cast<int>(Host::Layers::GetMask("Default", "Item", "Platform"));
    hero_->itemMask = static_cast<int>(Host::Layers::GetMask("Item"));
    Place("JumpPop", {kFeet.x, kGroundTop, 0});
    const float padTop = kGroundTop + 0.5f;
    // The pad's top is at y 1.5, so the body starts at 2.3 with its feet on the pad. The feet must
    // then pass 5.0, while a held jump from there would reach 4.0.
    body_.object->Transform().Position({kFeet.x, padTop + 0.8f, 0});
    float highest = 0;
    for (int i = 0; i < 90; ++i) {
        Step();
        // The peak is kept at each step because the hero may be falling again by the last one.
        highest = std::max(highest, body_.FeetY());
    }
    EXPECT_GT(highest, padTop + 3.5f) << "a held jump rises 2.5";
}

TEST_F(CatalogueTest, AHeroBulletReachingTheBossCountsAsAHit) {
    Host::Ref<Boss> boss = Place("Boss", {7, kGroundTop, 0}).GetComponent<Boss>();
    ASSERT_TRUE(boss);
    // With 2 points, a single hit leaves the boss alive at 1. The exact check at the end therefore
    // fails both for a missed hit and for one counted twice.
    boss->Hp = 2;
    // The hero's real stone, thrown right from in front of the boss: the boss's body gives
    // it back on contact, which must not keep it from counting.
    const Host::Vector3 from{4.5f, kGroundTop + 1.5f, 0};
    auto* stone = Pelmora::PoolUtils::Spawn<TorvikBullet>(std::string_view("TorvikBulletStone"), from);
    ASSERT_NE(stone, nullptr);
    stone->Move(1, from);
    RunFor(1);
    EXPECT_EQ(boss->Hp, 1);
}

} // namespace
} // namespace GameTest
