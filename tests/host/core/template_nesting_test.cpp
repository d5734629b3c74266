// Templates placed inside templates: a template that comes back into itself, directly, through
// others or through a pool, and nesting beyond the limit, skip only the offending entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"
#include "host/pools/pools.hpp"

namespace fs = std::filesystem;

namespace {

class TemplateNesting : public testing::Test {
protected:
    TemplateNesting() : assets_(MakeAssets()) {}
    ~TemplateNesting() override {
        std::error_code ec;
        fs::remove_all(assets_, ec);
    }
    // Each test gets a folder of its own, so templates with equal names in different tests, such
    // as Rock, don't mix.
    static fs::path MakeAssets() {
        std::string pattern = (fs::temp_directory_path() / "torvik-nesting-XXXXXX").string();
        return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::path file = assets_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A template whose root, named after its last path segment, holds `children` (JSON entries).
    void Template(const std::string& path, const std::string& children) const {
        // "fx/Bullet" gives "Bullet". Without a slash rfind returns npos, and npos + 1 wraps to 0,
        // so the whole path is the name.
        std::string name = path.substr(path.rfind('/') + 1);
        // The children are pasted in unescaped, so callers must pass valid JSON entries separated
        // by commas.
        Write("resources/" + path + ".template.json",
              R"({"objects": [{"name": ")" + name + R"(", "children": [)" + children + "]}]}");
    }
    Host::EngineConfig Config() const {
        Host::EngineConfig c = Host::TestScene::InMemory();
        c.assetRoot = assets_.string();
        return c;
    }
    // The names of a hierarchy, depth first: "Rock(Fire(Flame) Moss)".
    static std::string Shape(const Host::GameObject* obj) {
        // A failed Instantiate then shows up as a readable mismatch and not as a crash.
        if (!obj) return "none";
        std::string out = obj->Name();
        const auto& children = obj->Transform().Children();
        if (children.empty()) return out;
        out += "(";
        for (size_t i = 0; i < children.size(); ++i)
            out += (i ? " " : "") + Shape(&children[i]->GameObject());
        return out + ")";
    }

    fs::path assets_;
};

TEST_F(TemplateNesting, ATemplateThatComesBackIntoItselfSkipsOnlyTheInnerEntry) {
    // The cycling entry stands between two others, so the result shows that building goes on after
    // it.
    Template("Stage1_1", R"({"name": "Ground"}, {"template": "Stage1_1"}, {"name": "Sky"})");
    Template("Rock", R"({"template": "Fire"}, {"name": "Moss"})");
    Template("Fire", R"({"template": "Rock/"}, {"name": "Flame"})"); // the same path, spelled otherwise
    // Tracing "Fire": it starts Rock, whose first entry is Fire again and is skipped. Rock keeps
    // Moss, and then Flame follows, which gives "Fire(Rock(Moss) Flame)".
    struct Case {
        const char* path;
        const char* shape;
        const char* error;
    } cases[] = {
        {"Stage1_1", "Stage1_1(Ground Sky)", "Template cycle: Stage1_1 -> Stage1_1; the inner 'Stage1_1' is skipped"},
        {"Rock", "Rock(Fire(Flame) Moss)", "Template cycle: Rock -> Fire -> Rock; the inner 'Rock' is skipped"},
        {"Fire", "Fire(Rock(Moss) Flame)", "Template cycle: Fire -> Rock -> Fire; the inner 'Fire' is skipped"},
    };
    // One scene serves all cases, so a chain that wasn't unwound after one of them would disturb
    // the next.
    Host::TestScene scene(Config());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Host::LogCapture log;
        EXPECT_EQ(Shape(scene.GetEngine().Instantiate(c.path)), c.shape);
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, c.error));
        // The entry is dropped where the path first repeats, so one cycle gives one message.
        EXPECT_EQ(log.Count("Template cycle"), 1);
    }
}

TEST_F(TemplateNesting, ASceneOfCyclingTemplatesBuildsEverythingElse) {
    Template("Rock", R"({"template": "Fire"}, {"name": "Moss"})");
    Template("Fire", R"({"template": "Rock"}, {"name": "Flame"})");
    // Rock and Fire are used both at the top and inside each other. That is no cycle by itself;
    // only a template already open in the current chain counts.
    Write("scenes/Level.scene.json",
          R"({"objects": [{"template": "Rock"}, {"name": "Between"}, {"template": "Fire"}, {"name": "After"}]})");
    Host::TestScene scene(Config());
    Host::LogCapture log;
    auto& e = scene.GetEngine();
    ASSERT_TRUE(e.LoadSceneNow("Level"));
    std::string shapes;
    for (Host::GameObject* root : e.RootObjects()) shapes += Shape(root) + " ";
    // Each root adds its shape and a space, hence the one at the end. The second Fire is built in
    // full although Fire was already used within Rock.
    EXPECT_EQ(shapes, "Rock(Fire(Flame) Moss) Between Fire(Rock(Moss) Flame) After ");
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Template cycle: Rock -> Fire -> Rock"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Template cycle: Fire -> Rock -> Fire"));
}

TEST_F(TemplateNesting, APooledTemplateThatHoldsItselfIsPrewarmedAndSpawnedOnce) {
    Template("fx/Bullet", R"({"name": "Trail"}, {"template": "fx/Bullet"})");
    Write("scenes/Level.scene.json", R"({"objects": [{"name": "Ground"}]})");
    // Nested by scene name, pool name and template path; the number is how many copies to prepare.
    Write("pools.json", R"({"Level": {"Shots": {"fx/Bullet": 2}}})");
    Host::TestScene scene(Config());
    Host::LogCapture log;
    auto& e = scene.GetEngine();
    auto& pools = e.Service<Host::Pools>();
    ASSERT_TRUE(e.LoadSceneNow("Level")); // prewarms from pools.json
    Host::Pool& shots = pools.Get("Shots");
    EXPECT_EQ(shots.Count(), 2);
    // Two prewarmed copies, each built from the template, meet the inner entry once each.
    EXPECT_EQ(log.Count("Template cycle: fx/Bullet -> fx/Bullet; the inner 'fx/Bullet' is skipped"), 2);
    Host::GameObject* a = shots.Spawn("fx/Bullet", {1, 2, 0});
    Host::GameObject* b = shots.Spawn("fx/Bullet", {1, 2, 0});
    Host::GameObject* c = shots.Spawn("fx/Bullet", {1, 2, 0}); // a third is copied
    EXPECT_EQ(Shape(a), "Bullet(Trail)");
    EXPECT_EQ(Shape(b), "Bullet(Trail)");
    EXPECT_EQ(Shape(c), "Bullet(Trail)");
    // The first two spawns used up the prewarmed copies, so the third had to add one.
    EXPECT_EQ(shots.Count(), 3);
    // Two messages from prewarming and one from the third copy. The first two spawns added none,
    // as they reused finished objects.
    EXPECT_EQ(log.Count("Template cycle"), 3);
}

TEST_F(TemplateNesting, NestingStopsAtTheLimitWithTheChainLogged) {
    // Taken from the engine, so the expectations below follow if the limit changes.
    constexpr int kLimit = Host::Engine::kMaxTemplateDepth;
    static_assert(kLimit >= 8 && kLimit <= 64);
    // T0 holds T1, which holds T2, ... each one a distinct template.
    const int count = kLimit + 8;
    for (int i = 0; i < count; ++i)
        Template("Deep/T" + std::to_string(i),
                 i + 1 < count ? R"({"template": "Deep/T)" + std::to_string(i + 1) + R"("}, {"name": "Leaf"})"
                               : std::string(R"({"name": "Leaf"})"));
    Host::TestScene scene(Config());
    Host::LogCapture log;
    auto& e = scene.GetEngine();
    // Counts the levels from the root down, the root being 1. It follows the child that isn't a
    // "Leaf", so it relies on there being at most one on each level.
    auto depthOf = [](const Host::GameObject* root) {
        int depth = 0;
        for (const Host::Transform* t = &root->Transform(); t; ++depth) {
            const Host::Transform* next = nullptr;
            for (const Host::Transform* child : t->Children())
                if (child->GameObject().Name() != "Leaf") next = child;
            // Stays null when a level has only leaves, which ends the loop.
            t = next;
        }
        return depth;
    };

    Host::GameObject* root = e.Instantiate("Deep/T0");
    ASSERT_NE(root, nullptr);
    // T0 up to the template numbered kLimit - 1 are built; the one numbered kLimit is the first to
    // be left out.
    EXPECT_EQ(depthOf(root), kLimit);
    std::string chain;
    // Runs up to and including kLimit because the logged chain also names the skipped template,
    // one more than was built.
    for (int i = 0; i <= kLimit; ++i) chain += (i ? " -> Deep/T" : "Deep/T") + std::to_string(i);
    const std::string inner = "Deep/T" + std::to_string(kLimit);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Templates nest more than " + std::to_string(kLimit) +
                                                        " deep: " + chain + "; the inner '" + inner + "' is skipped"));
    // Nothing below the skipped entry is visited, so the remaining templates of the chain cause no
    // further messages.
    EXPECT_EQ(log.Lines().size(), 1u);

    // A chain of exactly the limit is built whole.
    log.Clear();
    root = e.Instantiate("Deep/T8");
    ASSERT_NE(root, nullptr);
    // The count minus the 8 templates before T8 equals the limit, so the limit itself is still
    // allowed.
    EXPECT_EQ(depthOf(root), count - 8);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
