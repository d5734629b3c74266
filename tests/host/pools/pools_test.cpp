/*
 * Checks that object pools copy templates on demand, hand given-back members out again and reset
 * them before their enabled hook runs. The fixture writes a small bullet template into a temporary
 * asset folder, starts an engine on it and takes the pool called Pools, which the tests use as
 * pool_. Probe components on the template count their hooks and note the order, so a test can tell
 * a reused member from a new copy. Delayed give-backs need the scene to run, and a destroyed
 * member leaves at a step.
 */
#include "host/pools/pools.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/core/log.hpp"
#include "host/pools/spawn_reset.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"

namespace fs = std::filesystem;

namespace {

// Records its hooks; stands in for a body whose velocity a spawn must clear before the
// object's own enabled hook sets a new one.
struct PoolProbe : Host::Component, Host::SpawnResettable {
    int created = 0, enabled = 0, disabled = 0, started = 0, resets = 0;
    float velocity = 0;
    // Registered as a field below, so the template file can set it: a bullet gets 7, a probe
    // without fields keeps 5.
    float launchSpeed = 5;
    Host::Vector3 createdAt{};
    std::vector<std::string> order;

    void OnCreate() override {
        ++created;
        createdAt = Transform().Position();
    }
    void OnEnable() override {
        ++enabled;
        // Had the reset come after this hook, velocity would end at 0 instead of launchSpeed.
        velocity = launchSpeed;
        order.push_back("enable");
    }
    void OnDisable() override { ++disabled; }
    void OnStart() override { ++started; }
    void ResetForSpawn() override {
        ++resets;
        velocity = 0;
        order.push_back("reset");
    }
};
HOST_TEST_REGISTER(PoolProbe, "PoolProbe", HOST_FIELD(launchSpeed));

struct ChildBody : Host::Component, Host::SpawnResettable {
    int resets = 0;
    void ResetForSpawn() override { ++resets; }
};
HOST_TEST_REGISTER(ChildBody, "ChildBody", HOST_FIELD(resets));

class Pools : public testing::Test {
protected:
    // The initialisers depend on each other: Config reads assets_, and pool_ comes from the engine
    // in scene_. Members are built in the order they are declared, so assets_, scene_ and pool_
    // have to stay in that order.
    Pools()
        : assets_(MakeAssets()), scene_(Config()),
          pool_(scene_.GetEngine().Service<Host::Pools>().Get("Pools")) {}
    ~Pools() override {
        std::error_code ec;
        fs::remove_all(assets_, ec);
    }

    static std::string MakeAssets() {
        // mkdtemp needs a writable buffer ending in six X characters and replaces them in place
        // with a unique name.
        std::string pattern = (fs::temp_directory_path() / "torvik-pools-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return {};
        fs::create_directories(fs::path(pattern) / "resources" / "fx");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the engine is built. Spawning "fx/Bullet" finds this path under
        // resources, without the .template.json ending. Bullet itself is stored inactive, so an
        // active object after a spawn shows that the pool switched it on.
        std::ofstream(fs::path(pattern) / "resources" / "fx" / "Bullet.template.json") << R"({"objects": [
            {"name": "Bullet", "active": false, "components": [{"type": "PoolProbe", "fields": {"launchSpeed": 7}}],
             "children": [{"name": "Trail", "active": false, "components": [{"type": "ChildBody"}]}]}]})";
        return pattern;
    }
    Host::EngineConfig Config() const {
        Host::EngineConfig c;
        c.assetRoot = assets_;
        c.dataDir = ":memory:";
        return c;
    }

    std::string assets_;
    Host::TestScene scene_;
    Host::Pool& pool_;
};

TEST_F(Pools, SpawnCopiesTheTemplateThenReusesWhatWasGivenBack) {
    Host::GameObject* a = pool_.Spawn("fx/Bullet", {1, 2, 0}, 90);
    ASSERT_NE(a, nullptr);
    auto* probe = a->GetComponent<PoolProbe>();
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Transform().Position(), (Host::Vector3{1, 2, 0}));
    EXPECT_FLOAT_EQ(a->Transform().Rotation(), 90);
    EXPECT_EQ(probe->createdAt, (Host::Vector3{1, 2, 0})); // hooks already see the spawn pose
    EXPECT_EQ(probe->velocity, 7);
    scene_.Step();
    EXPECT_EQ(probe->started, 1);

    pool_.Despawn(*a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(probe->disabled, 1);
    probe->order.clear();
    probe->velocity = 3; // left over from its last flight

    Host::GameObject* again = pool_.Spawn("fx/Bullet", {5, 0, 0}, 0);
    // The same pointer and, below, a created count of 1 show reuse; the reset before enable is why
    // velocity is 7 and not 3 or 0.
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->Transform().Position(), (Host::Vector3{5, 0, 0}));
    EXPECT_EQ(probe->order, (std::vector<std::string>{"reset", "enable"}));
    EXPECT_EQ(probe->velocity, 7);
    EXPECT_EQ(a->Transform().Find("Trail")->GameObject().GetComponent<ChildBody>()->resets,
              1); // inactive child too
    scene_.Step();
    EXPECT_EQ(probe->created, 1);
    EXPECT_EQ(probe->enabled, 2);
    EXPECT_EQ(probe->started, 1); // start runs on first use only

    Host::GameObject* b = pool_.Spawn("fx/Bullet", {0, 0, 0});
    EXPECT_NE(b, a); // the first is still in use
    EXPECT_EQ(pool_.Count(), 2);
    EXPECT_EQ(pool_.ActiveCount(), 2);
}

TEST_F(Pools, SpawnDetachesAMemberThatWasParentedWhileInUse) {
    auto& platform = scene_.Create("Platform");
    platform.Transform().Position({10, 0, 0});
    Host::GameObject* a = pool_.Spawn("fx/Bullet", {0, 0, 0});
    // Given back while still a child of the platform. A parent kept by the next spawn would move
    // the bullet along with an object it has nothing to do with.
    a->Transform().SetParent(&platform.Transform());
    pool_.Despawn(*a);
    pool_.Spawn("fx/Bullet", {1, 1, 0});
    EXPECT_EQ(a->Transform().Parent(), nullptr);
    EXPECT_EQ(a->Transform().Position(), (Host::Vector3{1, 1, 0}));
}

TEST_F(Pools, ADelayedGiveBackActsOnlyOnTheSameSpawn) {
    Host::GameObject* a = pool_.Spawn("fx/Bullet", {0, 0, 0});
    // Due at 1.0 s. The early give-back at 0.5 s and the respawn make it stale, so the run to 1.5
    // s must leave the reused bullet active.
    pool_.Despawn(*a, 1.0f); // from the first spawn
    scene_.RunFor(0.5f);
    pool_.Despawn(*a);                                 // given back early (it hit something)...
    EXPECT_EQ(pool_.Spawn("fx/Bullet", {3, 0, 0}), a); // ...and reused
    scene_.RunFor(1.0f);                               // the first give-back falls due
    EXPECT_TRUE(a->ActiveSelf());

    pool_.Despawn(*a, 0.5f); // from the current spawn
    scene_.RunFor(0.4f);
    EXPECT_TRUE(a->ActiveSelf());
    scene_.RunFor(0.2f);
    EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(Pools, GivingBackTwiceDoesNothingTheSecondTime) {
    Host::GameObject* a = pool_.Spawn("fx/Bullet", {0, 0, 0});
    auto* probe = a->GetComponent<PoolProbe>();
    pool_.Despawn(*a);
    pool_.Despawn(*a);
    // A delayed give-back of a member already waiting in the pool must not disable it a second
    // time.
    pool_.Despawn(*a, 0.1f);
    scene_.RunFor(0.2f);
    EXPECT_EQ(probe->disabled, 1);
    EXPECT_EQ(pool_.Count(), 1);
    EXPECT_EQ(pool_.ActiveCount(), 0);
}

TEST_F(Pools, ADestroyedMemberLeavesItsPool) {
    Host::GameObject* a = pool_.Spawn("fx/Bullet", {0, 0, 0});
    pool_.Despawn(*a, 0.5f);
    // Destruction takes effect in the step that follows, after which a is a dangling pointer and
    // must not be read.
    scene_.GetEngine().Destroy(*a);
    scene_.Step();
    EXPECT_EQ(pool_.Count(), 0);
    scene_.RunFor(1.0f); // the delayed give-back went with it
    Host::GameObject* b = pool_.Spawn("fx/Bullet", {0, 0, 0});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetComponent<PoolProbe>()->created, 1);
    EXPECT_EQ(pool_.Count(), 1);
}

TEST_F(Pools, GivingBackAnObjectNoPoolOwnsDeactivatesIt) {
    auto& stray = scene_.Create("Stray");
    EXPECT_EQ(scene_.GetEngine().Service<Host::Pools>().OwnerOf(stray), nullptr);
    pool_.Despawn(stray);
    EXPECT_FALSE(stray.ActiveSelf());
    EXPECT_EQ(pool_.Count(), 0);

    // The delay works without an owning pool too: still active at 0.1 s, inactive by 0.3 s.
    auto& later = scene_.Create("Later");
    pool_.Despawn(later, 0.2f);
    scene_.RunFor(0.1f);
    EXPECT_TRUE(later.ActiveSelf());
    scene_.RunFor(0.2f);
    EXPECT_FALSE(later.ActiveSelf());
}

TEST_F(Pools, SpawnByTemplateAndByComponent) {
    Host::Template tpl;
    tpl.path = "code/Spark";
    tpl.document =
        Host::ParseData(R"({"objects": [{"name": "Spark", "components": [{"type": "PoolProbe"}]}]})")
            .value.value();
    // Spawn with a component type returns that component instead of the object, so comparing the
    // two pointers is enough to show the reuse.
    auto* probe = pool_.Spawn<PoolProbe>(tpl, {0, 1, 0});
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GameObject().Name(), "Spark");
    pool_.Despawn(probe->GameObject());
    EXPECT_EQ(pool_.Spawn<PoolProbe>(tpl, {0, 2, 0}), probe);
    EXPECT_EQ(pool_.Spawn<PoolProbe>(Host::TemplateRef{"fx/Bullet"}, {0, 0, 0})->launchSpeed, 7);
}

TEST_F(Pools, BadSpawnsReturnNothingWithAnError) {
    Host::LogCapture log;
    EXPECT_EQ(pool_.Spawn("fx/Missing", {0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Pool 'Pools': no template 'fx/Missing' to spawn"));
    EXPECT_EQ(pool_.Spawn("fx/Bullet", {std::nanf(""), 0, 0}), nullptr);
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Error, "not spawned at a position or rotation that is not finite"));
    EXPECT_EQ(pool_.Count(), 0);
}

TEST_F(Pools, PoolsAreNamed) {
    auto& pools = scene_.GetEngine().Service<Host::Pools>();
    Host::Pool& sound = pools.Get("Pool_Sound");
    // Get gives the same pool for the same name, while Find answers an unknown name with null.
    EXPECT_EQ(&pools.Get("Pools"), &pool_);
    EXPECT_NE(&sound, &pool_);
    EXPECT_EQ(pools.Find("Nothing"), nullptr);
    Host::GameObject* s = sound.Spawn("fx/Bullet", {0, 0, 0});
    EXPECT_EQ(pools.OwnerOf(*s), &sound);
    EXPECT_FALSE(pool_.Owns(*s));
}

TEST_F(Pools, PrewarmedMembersWaitWithoutHooksAndServeTheFirstSpawns) {
    ASSERT_TRUE(pool_.Prewarm("fx/Bullet", 2));
    EXPECT_EQ(pool_.Count(), 2);
    EXPECT_EQ(pool_.ActiveCount(), 0);
    // The count is a total to hold, not a number to add, so asking for 1 with 2 waiting copies
    // nothing.
    EXPECT_TRUE(pool_.Prewarm("fx/Bullet", 1)); // already holds enough
    EXPECT_EQ(pool_.Count(), 2);
    scene_.Step();

    Host::GameObject* a = pool_.Spawn("fx/Bullet", {3, 1, 0});
    Host::GameObject* b = pool_.Spawn("fx/Bullet", {4, 1, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool_.Count(), 2); // nothing was copied
    auto* probe = a->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->created, 1); // its hooks ran at the spawn, seeing the spawn pose
    EXPECT_EQ(probe->createdAt, (Host::Vector3{3, 1, 0}));
    EXPECT_EQ(probe->enabled, 1);
    EXPECT_EQ(probe->velocity, 7);
    scene_.Step();
    EXPECT_EQ(probe->started, 1);

    Host::LogCapture log;
    EXPECT_FALSE(pool_.Prewarm("fx/Missing", 3));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Pool 'Pools': no template 'fx/Missing' to prewarm"));
}

TEST_F(Pools, ASceneLoadPrewarmsWhatThePoolFileListsForThatScene) {
    struct Case {
        const char* file;
        int warm;           // members of pool "Pools" after loading scene "Level"
        const char* error;  // logged when the file is refused
    };
    const Case cases[] = {
        {R"({"Level": {"Pools": {"fx/Bullet": 3}}, "Menu": {"Pools": {"fx/Bullet": 9}}})", 3, nullptr},
        {R"({"Menu": {"Pools": {"fx/Bullet": 9}}})", 0, nullptr},
        {R"({"Level": {"Pools": {"fx/Bullet": -1}}})", 0, "needs a count from 0 to 1000; nothing is prewarmed"},
        {R"({"Level": ["fx/Bullet"]})", 0, "scene 'Level' is not an object of pools"},
        {R"({"Level": )", 0, "nothing is prewarmed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Opening the stream truncates the previous case's file, and it is written before the
        // engine starts so that any later read sees this case's text.
        std::ofstream(fs::path(assets_) / "pools.json") << c.file;
        Host::LogCapture log;
        Host::TestScene level(Config());
        Host::Engine& engine = level.GetEngine();
        Host::Pools& pools = engine.Service<Host::Pools>();
        // The scene builder is empty, so the members counted below come from the pool file.
        engine.RegisterScene("Level", [](Host::Engine&) {});
        ASSERT_TRUE(engine.LoadSceneNow("Level"));
        Host::Pool* pool = pools.Find("Pools");
        // Find may return null when nothing was prewarmed; that counts as 0 members.
        EXPECT_EQ(pool ? pool->Count() : 0, c.warm);
        if (c.error) EXPECT_TRUE(log.Contains(Host::LogLevel::Error, c.error));
        else EXPECT_FALSE(log.Contains(Host::LogLevel::Error, "Pools:"));
    }
}

} // namespace

