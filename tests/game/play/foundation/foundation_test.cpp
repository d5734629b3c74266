// Component bases, single instances, pools, template loading and ray fans of the game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/play/foundation/game_base.hpp"
#include "game/play/util/pelmora_ray_cast.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/util/prefap_utils.hpp"
#include "game/play/foundation/singleton_game.hpp"
#include "host/core/log.hpp"
#include "host/pools/pools.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"
#include "support/temp_assets.hpp"

namespace FoundationTest {

// Counts its hooks and remembers where it stood when created.
struct Probe : Pelmora::MonoBase {
    // Creation and enabling are counted apart because an object loaded inactive has a component
    // but has run neither hook yet.
    int created = 0, enabled = 0;
    std::string nameAtCreate;
    Host::Transform* parentAtCreate = nullptr;
    void OnCreate() override {
        // An override hides the base hook, so it is called by hand, and before trans is used
        // below.
        MonoBase::OnCreate();
        ++created;
        nameAtCreate = GameObject().Name();
        // Reading the parent inside the hook shows whether it was set before creation ran; a later
        // look could not tell that from reparenting afterwards.
        parentAtCreate = trans->Parent();
    }
    void OnEnable() override { ++enabled; }
};

// Each type passes itself to its base, so Instance() returns the concrete type. The tests tell the
// two bases apart: a Keeper goes with its scene, a Lasting outlives it.
struct Keeper : Pelmora::SingletonGame<Keeper> {};
struct Lasting : Pelmora::Singleton<Lasting> {
    // Written before a scene load and read after it: a freshly made instance would show 0 here.
    int kept = 0;
};
struct Plain : VelmoGame::VelmoSingleton<Plain> {};

} // namespace FoundationTest

// Components in the JSON templates are found by this text, so it must match their "type" entries
// letter for letter, including the double colon.
HOST_TEST_REGISTER(FoundationTest::Probe, "FoundationTest::Probe");
HOST_TEST_REGISTER(FoundationTest::Keeper, "FoundationTest::Keeper");
HOST_TEST_REGISTER(FoundationTest::Lasting, "FoundationTest::Lasting");
HOST_TEST_REGISTER(FoundationTest::Plain, "FoundationTest::Plain");

namespace {

using FoundationTest::Keeper;
using FoundationTest::Lasting;
using FoundationTest::Probe;

// Position and scale differ from the defaults, so a test can tell a kept template pose from one
// the caller replaced. The named child shows that renaming stops at the root.
constexpr const char* kLevelTemplate = R"({"objects": [
    {"name": "LevelRoot", "position": [2, 3, 0], "scale": [2, 2, 1],
     "components": [{"type": "FoundationTest::Probe"}],
     "children": [{"name": "Ground", "position": [0, -1, 0]}]}]})";

// ------------------------------------------------------------------ templates

class LoadTemplateTest : public testing::Test {
protected:
    // Members are initialised in the order of their declaration, so assets_ must stay declared
    // before scene_: the template has to be written before the scene starts on that configuration.
    LoadTemplateTest() : assets_(Written()), scene_(assets_.Config()) {}
    // The static is built on the first call and then shared by the tests of this fixture. The
    // write repeats on each call and puts the same content back.
    static GameTest::TempAssets& Written() {
        static GameTest::TempAssets assets;
        assets.Write("resources/Levels/Level3.template.json", kLevelTemplate);
        return assets;
    }
    // Comparing the engine's object count before and after a call reveals leftovers that a null
    // result alone would hide.
    size_t ObjectCount() { return scene_.GetEngine().Objects().size(); }

    GameTest::TempAssets& assets_;
    Host::TestScene scene_;
};

TEST_F(LoadTemplateTest, TheCopyIsNamedAfterTheLastSegmentOfItsPath) {
    // A trailing or doubled slash must neither break the lookup nor give an empty last segment as
    // the name.
    for (const char* path : {"Levels/Level3", "Levels/Level3/", "Levels//Level3//"}) {
        Host::GameObject* level = PrefapUtils::LoadTemplate(path, true, nullptr);
        ASSERT_NE(level, nullptr) << path;
        EXPECT_EQ(level->Name(), "Level3") << path;
        // Its creation hook already saw the new name.
        EXPECT_EQ(level->GetComponent<Probe>()->nameAtCreate, "Level3") << path;
        // Only the root of the copy takes the name from the path; its children keep theirs.
        EXPECT_EQ(level->Transform().Find("Ground")->GameObject().Name(), "Ground");
    }
}

TEST_F(LoadTemplateTest, AMissingPathGivesNoneAndCreatesNothing) {
    // The capture opens before the calls so that it can prove their silence, and it stays open for
    // the one call below that must log an error.
    Host::LogCapture log;
    size_t before = ObjectCount();
    // An unknown name, a folder, an empty path and a bare slash count as simply missing: the
    // result is null and nothing is logged.
    for (const char* path : {"Levels/Level99", "Levels", "", "/"})
        EXPECT_EQ(PrefapUtils::LoadTemplate(path, true, nullptr), nullptr) << path;
    // The typed form has no object to search for a Probe here and must pass the null on.
    EXPECT_EQ(PrefapUtils::LoadTemplate<Probe>("Levels/Level99", true, nullptr), nullptr);
    EXPECT_EQ(ObjectCount(), before);
    EXPECT_TRUE(log.Lines().empty());
    // A path that leaves the resources is refused out loud.
    EXPECT_EQ(PrefapUtils::LoadTemplate("../resources/Levels/Level3", true, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "is not a path inside the resources"));
    EXPECT_EQ(ObjectCount(), before);
}

TEST_F(LoadTemplateTest, ParentActiveFlagScaleAndPositionAreApplied) {
    auto& holder = scene_.Create("Holder");
    // The holder stands off the origin so that world and local placing differ: with the template's
    // x of 2 read as a local offset, the copy would end up at x 12 instead of 2.
    holder.Transform().Position({10, 0, 0});

    Probe* probe = PrefapUtils::LoadTemplate<Probe>("Levels/Level3", true, &holder.Transform());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Transform().Parent(), &holder.Transform());
    // The hook already saw the parent, so the copy is attached before its components are created,
    // not moved under the holder afterwards.
    EXPECT_EQ(probe->parentAtCreate, &holder.Transform());
    EXPECT_EQ(probe->Transform().Position(), (Host::Vector3{2, 3, 0})); // the template's pose stays

    // Inactive: its creation hooks wait until it is switched on.
    Host::GameObject* idle = PrefapUtils::LoadTemplate("Levels/Level3", false, nullptr, 0.5f, {-4, 1, 0});
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->ActiveSelf());
    // The single scale factor replaces the template's (2, 2, 1) on all three axes. Multiplying the
    // two would give (1, 1, 0.5).
    EXPECT_EQ(idle->Transform().LocalScale(), (Host::Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(idle->Transform().Position(), (Host::Vector3{-4, 1, 0}));
    // The component can be found while its object is inactive; just its hooks are held back, which
    // the counter below confirms.
    Probe& idleProbe = *idle->GetComponent<Probe>();
    EXPECT_EQ(idleProbe.created, 0);
    idle->SetActive(true);
    // Switching on runs both hooks, creation and enabling, once each.
    EXPECT_EQ(idleProbe.created, 1);
    EXPECT_EQ(idleProbe.enabled, 1);
}

// ------------------------------------------------------------------ single instances

TEST(SingletonGame, FindsThePlacedInstanceAndKeepsIt) {
    Host::TestScene scene;
    auto& placed = scene.Create("Manager").AddComponent<Keeper>();
    // Counted after the manager is placed, so an Instance() that made its own object would show.
    // At the end the count may have grown by one, for "Another".
    size_t before = scene.GetEngine().Objects().size();
    EXPECT_EQ(Keeper::Instance(), &placed);
    // A second one placed later does not replace the kept instance: no search again.
    scene.Create("Another").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &placed);
    EXPECT_EQ(scene.GetEngine().Objects().size(), before + 1);
}

TEST(SingletonGame, CreatesANamedObjectAndRenewsItAfterASceneLoad) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The scene's loader places nothing, so a Keeper found after the load can only come from
    // Instance().
    engine.RegisterScene("Next", [](Host::Engine&) {});

    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    // The object's name uses a dot where the registered type name has a double colon.
    EXPECT_EQ(first->GameObject().Name(), "(singleton) FoundationTest.Keeper");
    EXPECT_EQ(Keeper::Instance(), first);
    // Two calls so far must have left one Keeper in the world, not one per call.
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u);

    // The load destroys the object and leaves the raw pointer dangling. A Ref can still be asked
    // afterwards, and it turns false once its target is gone.
    Host::Ref<Keeper> old = first;
    ASSERT_TRUE(engine.LoadSceneNow("Next"));
    EXPECT_FALSE(old); // it went with its scene
    Keeper* second = Keeper::Instance();
    ASSERT_NE(second, nullptr);
    // The comparison goes through Ref because the new Keeper may be allocated at the old one's
    // address, where comparing raw pointers would say nothing.
    EXPECT_NE(Host::Ref<Keeper>(second), old);
    EXPECT_EQ(second->GameObject().Name(), "(singleton) FoundationTest.Keeper");
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u);

    // A new engine is a new world: the instance of the old one is not handed out.
    Host::TestScene other;
    Keeper* third = Keeper::Instance();
    ASSERT_NE(third, nullptr);
    // The first scene is still alive at this point, yet the instance has to come from the engine
    // started last.
    EXPECT_EQ(&third->GameObject().GetEngine(), &other.GetEngine());
    EXPECT_NE(VelmoGame::VelmoSingleton<FoundationTest::Plain>::Instance(), nullptr);
}

TEST(Singleton, SurvivesSceneLoadsAndALaterCopyRemovesItself) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The loader places a second Lasting, so the surviving instance meets a rival as soon as the
    // scene is loaded.
    engine.RegisterScene("Next",
                         [](Host::Engine& e) { e.CreateObject("PlacedAgain").AddComponent<Lasting>(); });

    Lasting* kept = Lasting::Instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GameObject().Name(), "(singleton) FoundationTest.Lasting");
    // Marks this very instance, so that the check after the load would notice a replacement.
    kept->kept = 7;
    ASSERT_TRUE(engine.LoadSceneNow("Next"));
    scene.Step(); // the copy's object goes at the end of the frame
    EXPECT_EQ(Lasting::Instance(), kept);
    EXPECT_EQ(kept->kept, 7);
    EXPECT_EQ(engine.Find("PlacedAgain"), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Lasting>().size(), 1u);
}

// ------------------------------------------------------------------ pools

class PoolUtilsTest : public testing::Test {
protected:
    // Assets() runs while scene_ is being initialised, so the spark template exists before the
    // engine starts.
    PoolUtilsTest() : scene_(Assets().Config()) {}
    static GameTest::TempAssets& Assets() {
        static GameTest::TempAssets assets;
        assets.Write(
            "resources/Fx/Spark.template.json",
            R"({"objects": [{"name": "Spark", "components": [{"type": "FoundationTest::Probe"}]}]})");
        return assets;
    }
    Host::TestScene scene_;
};

TEST_F(PoolUtilsTest, ADelayedGiveBackNeverTakesAReusedObject) {
    // The template gives no position, so the one checked below can only come from the Spawn call.
    Host::Transform* spark = Pelmora::PoolUtils::Spawn("Fx/Spark", {1, 2, 0});
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->Position(), (Host::Vector3{1, 2, 0}));
    // The hand-back falls due at 1.0 s. The object is returned by hand at 0.5 s and spawned again
    // at once, and the run then goes on to 1.5 s, so the old timer expires while the object is in
    // its second use. It must recognise that and leave the object active.
    Pelmora::PoolUtils::Despawn(*spark, 1.0f);
    scene_.RunFor(0.5f);
    Pelmora::PoolUtils::Despawn(*spark);
    Pelmora::PoolUtils::Despawn(*spark); // already given back: nothing happens
    // One spawn so far means one enabling; neither hand-back may switch the object on again.
    EXPECT_EQ(spark->GameObject().GetComponent<Probe>()->enabled, 1);

    // Getting the same Probe back proves that the member was reused. With a different object the
    // timer check below would prove nothing.
    Probe* again = Pelmora::PoolUtils::Spawn<Probe>("Fx/Spark", {0, 0, 0});
    EXPECT_EQ(again, spark->GameObject().GetComponent<Probe>());
    scene_.RunFor(1.0f); // the first give-back falls due on the new spawn
    EXPECT_TRUE(spark->GameObject().ActiveSelf());
}

TEST_F(PoolUtilsTest, AnObjectDestroyedOutrightLeavesItsPool) {
    Host::Transform* spark = Pelmora::PoolUtils::Spawn("Fx/Spark", {0, 0, 0});
    ASSERT_NE(spark, nullptr);
    Host::Ref<Host::Transform> first = spark;
    Pelmora::PoolUtils::Despawn(*spark);
    // The object is destroyed while it lies in the pool. The pool has to forget it, or the next
    // Spawn would hand out a dead object.
    scene_.GetEngine().Destroy(spark->GameObject());
    scene_.Step();
    Host::Transform* next = Pelmora::PoolUtils::Spawn("Fx/Spark", {0, 0, 0});
    ASSERT_NE(next, nullptr);
    // The dead Ref shows that next is a new object, even if it should have the old address.
    EXPECT_FALSE(first);
    EXPECT_TRUE(next->GameObject().ActiveSelf());
    // The sound pool is a pool of its own: it does not hand out what "Pools" holds.
    Pelmora::PoolUtils::Despawn(*next);
    Host::Transform* sound = Pelmora::PoolUtils::SpawnSound("Fx/Spark", {0, 0, 0});
    ASSERT_NE(sound, nullptr);
    // next was given back just before, so it would be the obvious candidate if both kinds of spawn
    // drew on one pool.
    EXPECT_NE(sound, next);
    auto& pools = scene_.GetEngine().Service<Host::Pools>();
    EXPECT_EQ(pools.OwnerOf(sound->GameObject()), pools.Find("Pool_Sound"));
}

// ------------------------------------------------------------------ level object base

TEST(GameBase, FindsItsCompanionsAndPlaysOnlyClipsItHas) {
    // The in-memory configuration is pointed at the real asset folder because the animator below
    // needs an atlas with actual clips.
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::TestScene scene(config);
    auto& obj = scene.Create("Snail");
    auto& animator = obj.AddComponent<Host::SpriteAnimator>();
    animator.atlas = "sample/sprites";
    // With automatic start off, the current clip can only come from PlayAnim.
    animator.playOnStart = false;
    obj.AddComponent<Host::SpriteRenderer>();
    auto& box = obj.AddComponent<Host::BoxCollider2D>();
    // Added after the other components, so they are already on the object when this one looks for
    // them. The checks follow without a frame in between, so the lookup must be done by then.
    auto& base = obj.AddComponent<GameBase>();
    EXPECT_EQ(base.trans, &obj.Transform());
    EXPECT_EQ(base.anim.Get(), &animator);
    EXPECT_EQ(base.box2D.Get(), &box);
    EXPECT_FALSE(base.rigid); // missing companions stay none
    EXPECT_TRUE(base.GSprite);

    base.PlayAnim("hero_run");
    ASSERT_NE(animator.CurrentClip(), nullptr);
    EXPECT_EQ(animator.CurrentClip()->name, "hero_run");
    // Opened after the valid clip was played: an unknown name must leave the running clip alone
    // and write no message.
    Host::LogCapture log;
    base.PlayAnim("no_such_clip");
    EXPECT_EQ(animator.CurrentClip()->name, "hero_run");
    EXPECT_TRUE(log.Lines().empty());

    auto& bare = scene.Create("Bare").AddComponent<GameBase>();
    bare.PlayAnim("hero_run"); // no animator: nothing happens
}

// ------------------------------------------------------------------ ray fans

TEST(PelmoraRayCast, FanOriginsForEachDirection) {
    // Width 1 and height 2 differ on purpose, so swapping the axes would give wrong origins.
    const Host::Bounds2D box{{0, 0}, {1, 2}};
    struct Case {
        Pelmora::RayDirection direction;
        int index, rays;
        // The inset kept free at both ends of the edge. For Down with 4 rays and 0.1, the rays
        // share 1 - 2 × 0.1 = 0.8 in three gaps, so ray 1 starts at 0.1 + 0.8 / 3 = 0.3667.
        float space;
        // Expected results: direction2 is the ray's unit vector, while direction above is the
        // input.
        Host::Vector2 origin, direction2;
    } cases[] = {
        {Pelmora::RayDirection::Down, 0, 4, 0.1f, {0.1f, 0}, {0, -1}},
        {Pelmora::RayDirection::Down, 1, 4, 0.1f, {0.3667f, 0}, {0, -1}},
        {Pelmora::RayDirection::Down, 2, 4, 0.1f, {0.6333f, 0}, {0, -1}},
        {Pelmora::RayDirection::Down, 3, 4, 0.1f, {0.9f, 0}, {0, -1}},
        {Pelmora::RayDirection::Up, 0, 3, 0.2f, {0.2f, 2}, {0, 1}},
        {Pelmora::RayDirection::Up, 2, 3, 0.2f, {0.8f, 2}, {0, 1}},
        {Pelmora::RayDirection::Left, 0, 3, 0.5f, {0, 1.5f}, {-1, 0}}, // from the top down
        {Pelmora::RayDirection::Left, 1, 3, 0.5f, {0, 1}, {-1, 0}},
        {Pelmora::RayDirection::Right, 0, 2, 0, {1, 2}, {1, 0}},
        {Pelmora::RayDirection::Right, 1, 2, 0, {1, 0}, {1, 0}},
        // One ray starts at the middle of the edge (the fan formula would divide by zero).
        {Pelmora::RayDirection::Down, 0, 1, 0.1f, {0.5f, 0}, {0, -1}},
        {Pelmora::RayDirection::Left, 0, 0, 0, {0, 1}, {-1, 0}},
        // An index outside the fan is held at its ends.
        {Pelmora::RayDirection::Down, 7, 4, 0.1f, {0.9f, 0}, {0, -1}},
        // Another direction value: a zero ray at the origin.
        {static_cast<Pelmora::RayDirection>(9), 1, 4, 0.1f, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        auto ray = Pelmora::PelmoraRayCast::FanRay(box, c.index, c.rays, c.direction, c.space);
        // The rows share the same checks, so a failure could not be traced to its row without this
        // note.
        SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(c.direction) << " ray " << c.index
                                        << " of " << c.rays);
        // The tolerance is needed because the table rounds thirds to four digits.
        EXPECT_NEAR(ray.origin.x, c.origin.x, 1e-4f);
        EXPECT_NEAR(ray.origin.y, c.origin.y, 1e-4f);
        EXPECT_EQ(ray.direction, c.direction2);
    }
}

TEST(PelmoraRayCast, AFanCallsBackOncePerRayAndTheLastAnswerStands) {
    Host::TestScene scene;
    auto& ground = scene.Create("Ledge");
    // With a height of 1 the ledge's top lies at y 0, which is 0.5 below the underside of the
    // hero's box.
    ground.Transform().Position({-0.5f, -0.5f, 0});
    ground.AddComponent<Host::BoxCollider2D>().Size({1.4f, 1}); // x from -1.2 to 0.2
    auto& hero = scene.Create("Hero");
    hero.Transform().Position({0.5f, 1, 0});
    auto& box = hero.AddComponent<Host::BoxCollider2D>(); // x from 0 to 1, y from 0.5 to 1.5
    hero.Layer(2);                                        // keep the hero's own box out of the default mask
    scene.Step();

    std::vector<Host::GameObject*> seen;
    // A miss is stored as null, so the length of the list counts the calls and its content tells
    // what each one reported.
    auto record = [&](Host::Collider2D* hit) { seen.push_back(hit ? &hit->GameObject() : nullptr); };
    // The rays start at x 0.1, 0.3667, 0.6333 and 0.9. The ledge ends at 0.2, so only the first
    // one hits.
    for (int i = 0; i < 4; ++i)
        Pelmora::PelmoraRayCast::RayCastCollider(box, i, 4, Pelmora::RayDirection::Down, 1.0f,
                                                 Host::Physics2D::kDefaultRaycastLayers, 0.1f,
                                                 Host::Color::Red(), record, true);
    // Misses are reported too. A callback that merely overwrites a variable would therefore end
    // with null, although ray 0 found the ledge.
    EXPECT_EQ(seen, (std::vector<Host::GameObject*>{&ground, nullptr, nullptr, nullptr}));

    Host::RaycastHit2D hit =
        Pelmora::PelmoraRayCast::RayCast(box, 0, 4, Pelmora::RayDirection::Down, 1.0f,
                                         Host::Physics2D::kDefaultRaycastLayers, 0.1f, Host::Color::Red());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 0.1f, 1e-4f);
    // The distance runs from the box's underside at 0.5 to the ledge at 0, not from the hero's
    // centre.
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);

    // An empty callback is not called; a ray too short for the ledge reports none.
    std::function<void(Host::Collider2D*)> none;
    // Calling an empty std::function throws std::bad_function_call, so getting past this call and
    // the next shows that the callback is tested first.
    Pelmora::PelmoraRayCast::RayCastCollider(box, 0, 4, Pelmora::RayDirection::Down, 1.0f,
                                             Host::Physics2D::kDefaultRaycastLayers, Host::Color::Red(),
                                             none);
    Pelmora::PelmoraRayCast::RayCastCollider(box, 0, 4, Pelmora::RayDirection::Down, 1.0f,
                                             Host::Physics2D::kDefaultRaycastLayers, Host::Color::Red(),
                                             nullptr);
    // A reach of 0.4 ends above the ledge, which is 0.5 away.
    Pelmora::PelmoraRayCast::RayCastCollider(box, 0, 4, Pelmora::RayDirection::Down, 0.4f,
                                             Host::Physics2D::kDefaultRaycastLayers, Host::Color::Red(),
                                             record);
    EXPECT_EQ(seen.back(), nullptr);
}

} // namespace
