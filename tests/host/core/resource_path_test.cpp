// Every loader of a resource by a path from data refuses a path that could leave the asset
// folder, and opens nothing for it, although a real file waits at the place it points to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/anim/animator.hpp"
#include "host/audio/audio.hpp"
#include "host/core/log.hpp"
#include "host/core/resource_path.hpp"
#include "host/core/test_scene.hpp"
#include "host/pools/pools.hpp"
#include "host/render/sprite.hpp"
#include "host/render/texture.hpp"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Overwriting is needed because several atlases written to one folder share one image file, and
// copy_file reports an existing target as an error otherwise.
void Copy(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Real, loadable files. A loader that did follow a forbidden path would succeed with them, so a
// failure in these tests can't come from broken content.
const fs::path kImage = fs::path(TORVIK_ASSETS_DIR) / "sample/sprites.png";
const fs::path kSound = fs::path(TORVIK_ASSETS_DIR) / "sounds/click.wav";

// The files of one atlas at `base` (its table, and its image beside it).
void WriteAtlas(const fs::path& base) {
    // The table names the image without a folder, so it has to lie next to the table.
    Copy(kImage, base.parent_path() / "atlas_image.png");
    // The names "s" and "c" are what the sprite and clip loaders append to the atlas path, as in
    // "inside/good/s".
    Write(base.string() + ".atlas.json", R"({"image": "atlas_image.png",
        "sprites": [{"name": "s", "rect": [0, 0, 4, 4]}], "clips": [{"name": "c", "frames": ["s"]}]})");
}

// One kind of resource: what the loader logs, the folder under the asset root it looks in,
// how to write such a resource at a file path without its extension, and how to load one.
struct Kind {
    // Used only to tell the kinds apart in a failure trace.
    const char* name;
    // The start of the expected refusal message. Kinds that go through the same loader share it.
    const char* logged;
    // Empty means the asset root itself; otherwise it ends in a slash, and the test counts the
    // slashes to know how far up the root is.
    const char* folder;
    std::function<void(const fs::path&)> write;
    // True only if the resource was really obtained, so that one function serves both the refusals
    // and the accepted path.
    std::function<bool(Host::Engine&, const std::string&)> load;
};

// Some kinds write the same files and differ in how they load them: templates directly or through
// a pool, an atlas by sprite or by clip. Each way in must refuse on its own.
const Kind kKinds[] = {
    {"template", "Template", "resources/",
     [](const fs::path& b) { Write(b.string() + ".template.json", R"({"objects": [{"name": "Evil"}]})"); },
     [](Host::Engine& e, const std::string& p) { return e.Instantiate(p) != nullptr; }},
    {"pool template", "Template", "resources/",
     [](const fs::path& b) { Write(b.string() + ".template.json", R"({"objects": [{"name": "Evil"}]})"); },
     [](Host::Engine& e, const std::string& p) { return e.Service<Host::Pools>().Get("P").Prewarm(p, 1); }},
    {"text resource", "Text resource", "resources/", [](const fs::path& b) { Write(b.string() + ".txt", "evil"); },
     [](Host::Engine& e, const std::string& p) { return e.LoadTextResource(p).has_value(); }},
    {"scene", "Scene", "scenes/",
     [](const fs::path& b) { Write(b.string() + ".scene.json", R"({"objects": [{"name": "Evil"}]})"); },
     [](Host::Engine& e, const std::string& p) { return e.LoadSceneNow(p) && e.Find("Evil"); }},
    {"texture", "Texture", "", [](const fs::path& b) { Copy(kImage, b.string() + ".png"); },
     [](Host::Engine&, const std::string& p) { return Host::Texture::Load(p) != nullptr; }},
    {"sprite", "Sprite atlas", "", WriteAtlas,
     [](Host::Engine&, const std::string& p) { return static_cast<bool>(Host::Sprite::Load(p + "/s")); }},
    {"clip", "Sprite atlas", "", WriteAtlas,
     [](Host::Engine& e, const std::string& p) {
         // The last segment picks the clip inside the atlas. The refusal names the atlas path
         // alone, without "/c".
         return e.Service<Host::SpriteLibrary>().FindClip(p + "/c") != nullptr;
     }},
    {"audio clip", "Audio clip", "", [](const fs::path& b) { Copy(kSound, b.string() + ".wav"); },
     [](Host::Engine& e, const std::string& p) { return static_cast<bool>(e.Service<Host::Audio>().Clip(p)); }},
    {"animator controller", "Animator controller", "",
     [](const fs::path& b) {
         // The atlas it names is the one the fixture writes, so the controller itself is the only
         // thing whose place varies.
         Write(b.string() + ".controller.json",
               R"({"atlas": "anim/atlas", "states": [{"name": "A", "clip": "c"}]})");
     },
     [](Host::Engine& e, const std::string& p) { return e.Service<Host::AnimatorLibrary>().Load(p) != nullptr; }},
};

class ResourcePaths : public testing::Test {
protected:
    // The outside folder is a sibling of the asset folder, so a single "../" from the asset root
    // is enough to reach it.
    ResourcePaths() : root_(MakeRoot()), assets_(root_ / "assets"), outside_(root_ / "outside") {
        WriteAtlas(assets_ / "anim/atlas"); // what the controllers draw with
    }
    ~ResourcePaths() override {
        // The overload with an error code doesn't throw for a filesystem error, which in a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static fs::path MakeRoot() {
        std::string pattern = (fs::temp_directory_path() / "torvik-paths-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer itself, so the string must be writable and
        // holds the real folder name afterwards. On failure the result is an empty path.
        return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    Host::EngineConfig Config() const {
        Host::EngineConfig c = Host::TestScene::InMemory();
        c.assetRoot = assets_.string();
        return c;
    }

    // The order matters: members are initialized as declared, and the other two are built from
    // root_.
    fs::path root_, assets_, outside_;
};

TEST_F(ResourcePaths, EveryKindRefusesPathsThatLeaveTheAssetFolder) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // "../" up from the kind's folder to the asset root, and once more out of it.
        std::string up = "../";
        // "resources/" has one slash and gives "../../"; an empty folder leaves "../".
        for (char c : std::string(kind.folder))
            if (c == '/') up += "../";
        // The same climb with backslashes. On this platform they are ordinary characters in a file
        // name, yet the path must be refused like the others.
        std::string back = up;
        for (char& c : back)
            if (c == '/') c = '\\';
        // Something valid waits outside, so a refusal can't be confused with a file that isn't
        // there.
        kind.write(outside_ / "evil");
        // Four spellings of a way out: a plain climb, an absolute path, backslashes, and a climb
        // hidden behind a folder. For a template the last is "inside/../../../outside/evil".
        const std::string bad[] = {up + "outside/evil", (outside_ / "evil").string(), back + "outside\\evil",
                                   "inside/../" + up + "outside/evil"};
        // A file named with the backslashes, inside the folder, is refused all the same.
        kind.write(assets_ / kind.folder / (back + "outside\\evil"));
        kind.write(assets_ / kind.folder / "inside/good");

        // A new scene for each kind, because the accepted template or scene below creates an
        // object called "Evil" that would spoil the next kind's check.
        Host::TestScene scene(Config());
        Host::Engine& e = scene.GetEngine();
        for (const std::string& path : bad) {
            SCOPED_TRACE(path);
            // A fresh capture for each path, so the message has to come from this very attempt.
            Host::LogCapture log;
            EXPECT_FALSE(kind.load(e, path));
            EXPECT_TRUE(log.Contains(Host::LogLevel::Error, std::string(kind.logged) + " '" + path + "' refused"));
            // True includes inactive objects, so a copy that was built but kept inactive would be
            // found as well.
            EXPECT_EQ(e.Find("Evil", true), nullptr);
        }
        // The same loader takes a path that stays inside.
        Host::LogCapture log;
        // Guards against a loader that passes the checks above by refusing everything.
        EXPECT_TRUE(kind.load(e, "inside/good"));
        EXPECT_FALSE(log.Contains("refused"));
    }
}

TEST_F(ResourcePaths, PathsNamedInsideDataFilesAreCheckedToo) {
    Copy(kImage, outside_ / "evil.png");
    WriteAtlas(outside_ / "evil");
    Write(outside_ / "evil.controller.json", R"({"atlas": "anim/atlas", "states": [{"name": "A", "clip": "c"}]})");
    // An image path counts from the folder of its table: "../../" leads from far/ to the asset
    // root and then out of it.
    Write(assets_ / "far/atlas.atlas.json", R"({"image": "../../outside/evil.png", "sprites": [{"name": "s", "rect": [0, 0, 4, 4]}]})");
    Write(assets_ / "far/abs.atlas.json",
          R"({"image": ")" + (outside_ / "evil.png").string() + R"(", "sprites": [{"name": "s", "rect": [0, 0, 4, 4]}]})");
    // Atlas and controller paths count from the asset root, so one "../" already leaves it,
    // although this file lies in far/.
    Write(assets_ / "far/hero.controller.json", R"({"atlas": "../outside/evil", "states": [{"name": "A", "clip": "c"}]})");
    Write(assets_ / "far/skate.overrides.json", R"({"controller": "../outside/evil"})");
    // A nested template counts from resources/ and not from the folder of this file, so here two
    // steps up are needed.
    Write(assets_ / "resources/far/Holder.template.json",
          R"({"objects": [{"name": "Holder", "children": [{"template": "../../outside/evil"}, {"name": "Kept"}]}]})");
    Write(outside_ / "evil.template.json", R"({"objects": [{"name": "Evil"}]})");

    Host::TestScene scene(Config());
    Host::Engine& e = scene.GetEngine();
    Host::LogCapture log;
    EXPECT_FALSE(Host::Sprite::Load("far/atlas/s"));
    // The message quotes the path as written in the data, not the joined one, so it can be
    // searched for in the files.
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Sprite atlas image '../../outside/evil.png' refused"));
    EXPECT_FALSE(Host::Sprite::Load("far/abs/s"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Sprite atlas image '" + (outside_ / "evil.png").string() + "' refused"));
    // The controller lies inside the folder, but it can't be used without its atlas, so the whole
    // load fails. A template, below, loses just one entry.
    EXPECT_FALSE(e.Service<Host::AnimatorLibrary>().Load("far/hero"));
    EXPECT_FALSE(e.Service<Host::AnimatorLibrary>().Load("far/skate"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Sprite atlas '../outside/evil' refused"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Animator controller '../outside/evil' refused"));
    // A template entry with such a path is skipped; the rest of the template is built.
    Host::GameObject* holder = e.Instantiate("far/Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->Transform().Find("Kept"), nullptr);
    EXPECT_EQ(e.Find("Evil", true), nullptr);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Template '../../outside/evil' refused"));
}

TEST(ResourcePath, ARefusedPathIsLoggedOnOneReadableLine) {
    Host::LogCapture log;
    // The explicit length keeps the zero byte and the "b"; built from the literal alone, the
    // string would end after the newline.
    EXPECT_FALSE(Host::AcceptResourcePath("Template", std::string("a\n\0b", 4)));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);
    // The doubled backslashes stand for single ones: each control character is logged as a visible
    // escape such as \x0A.
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Template 'a\\x0A\\x00b' refused"));
    EXPECT_TRUE(Host::AcceptResourcePath("Template", "Enemies/Snail"));
    // Still the one line from before, so an accepted path logs nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
