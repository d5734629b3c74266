#include "host/storage/player_settings.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed afterwards.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "torvik-settings-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string File() const { return (fs::path(path_) / "settings.db").string(); }

private:
    std::string path_;
};

Host::EngineConfig ConfigFor(const DataFolder& folder) {
    Host::EngineConfig c;
    c.dataDir = folder.Path();
    return c;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(PlayerSettings, ValuesRoundTripThroughAReopenedFile) {
    DataFolder folder;
    const std::string sqlLikeKey = "x'); DROP TABLE settings; --";
    const std::string withNul("a\0b", 3);
    {
        Host::TestScene scene(ConfigFor(folder));
        auto& s = scene.GetEngine().Service<Host::PlayerSettings>();
        EXPECT_EQ(s.Path(), folder.File());
        s.SetInt("h_life", 10);
        s.SetInt("min", -2147483647 - 1);
        s.SetFloat("time", 0.1f);
        s.SetFloat("neg", -1234.5f);
        s.SetString("db_username", "Ünïcødé ✓");
        s.SetString("empty", "");
        s.SetString(sqlLikeKey, "kept literally");
        s.SetString("nul", withNul);
        s.SetInt("gone", 1);
        s.SetInt("retyped", 3);
        // Visible to readers before any commit.
        EXPECT_EQ(s.GetInt("h_life"), 10);
        scene.Step();
        s.DeleteKey("gone");
        s.SetString("retyped", "three");
        scene.Step();
        s.SetInt("h_life", 9); // committed at exit, not by a frame
    }
    Host::PlayerSettings s(folder.File());
    EXPECT_EQ(s.GetInt("h_life"), 9);
    EXPECT_EQ(s.GetInt("min"), -2147483647 - 1);
    EXPECT_EQ(s.GetFloat("time"), 0.1f);
    EXPECT_EQ(s.GetFloat("neg"), -1234.5f);
    EXPECT_EQ(s.GetString("db_username"), "Ünïcødé ✓");
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "default"), "");
    EXPECT_EQ(s.GetString(sqlLikeKey), "kept literally");
    EXPECT_EQ(s.GetString("nul"), withNul);
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.GetString("retyped"), "three");
    // Absent keys and keys of another type read as the defaults.
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetFloat("missing"), 0.0f);
    EXPECT_EQ(s.GetString("missing"), "");
    EXPECT_EQ(s.GetInt("retyped", -1), -1);
    EXPECT_EQ(s.GetFloat("h_life"), 0.0f);
    EXPECT_EQ(s.GetString("time"), "");
}

TEST(PlayerSettings, ChangesReachTheFileAtTheEndOfTheFrame) {
    DataFolder folder;
    Host::TestScene scene(ConfigFor(folder));
    auto& s = scene.GetEngine().Service<Host::PlayerSettings>();
    s.SetInt("max_level", 4);
    EXPECT_TRUE(s.HasPendingChanges());
    EXPECT_FALSE(Host::PlayerSettings(folder.File()).HasKey("max_level"));
    scene.Step();
    EXPECT_FALSE(s.HasPendingChanges());
    EXPECT_EQ(Host::PlayerSettings(folder.File()).GetInt("max_level"), 4);

    s.DeleteAll();
    s.SetInt("h_life", 10); // set after the delete in the same frame: kept
    EXPECT_FALSE(s.HasKey("max_level"));
    scene.Step();
    Host::PlayerSettings reopened(folder.File());
    EXPECT_FALSE(reopened.HasKey("max_level"));
    EXPECT_EQ(reopened.GetInt("h_life"), 10);
}

TEST(PlayerSettings, AProcessKilledAfterAFrameKeepsThatFramesChanges) {
    DataFolder folder;
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        {
            Host::Engine engine(ConfigFor(folder));
            auto& s = engine.Service<Host::PlayerSettings>();
            s.SetInt("max_level", 7);
            s.SetString("fbid", "1234");
            engine.Step();
            s.SetInt("max_level", 8); // the next frame never ends
            s.SetInt("h_score", 500);
            raise(SIGKILL);
        }
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    Host::LogCapture log;
    Host::PlayerSettings s(folder.File());
    EXPECT_EQ(s.GetInt("max_level"), 7);
    EXPECT_EQ(s.GetString("fbid"), "1234");
    EXPECT_FALSE(s.HasKey("h_score"));
    EXPECT_TRUE(log.Lines().empty());
}

struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
};
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

void WriteGarbage(const std::string& file) {
    std::string junk;
    for (int i = 0; i < 300; ++i)
        junk += "this is not a settings store ";
    WriteAll(file, junk);
}

// A real store whose second page is overwritten.
void DamagePages(const std::string& file) {
    {
        Host::PlayerSettings s(file);
        for (int i = 0; i < 300; ++i)
            s.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 16384u);
    for (size_t i = 4096; i < 12288; ++i)
        bytes[i] = static_cast<char>(0xA5);
    WriteAll(file, bytes);
}

void MakeFolder(const std::string& file) {
    fs::create_directories(fs::path(file) / "inside");
}

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideAndReplacedByAnEmptyStore) {
    DataFolder folder;
    GetParam().apply(folder.File());
    const bool isFolder = fs::is_directory(folder.File());
    const std::string before = isFolder ? std::string() : ReadAll(folder.File());

    Host::LogCapture log;
    {
        Host::TestScene scene(ConfigFor(folder));
        auto& s = scene.GetEngine().Service<Host::PlayerSettings>();
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "moved aside to '" + folder.File() + ".corrupt-1'"))
            << (log.Lines().empty() ? "no log line" : log.Lines().front().text);
        EXPECT_EQ(s.Path(), folder.File());
        EXPECT_FALSE(s.HasKey("key1"));
        s.SetInt("first", 1);
        scene.Step();
    }
    // The damaged file is kept as it was, beside the new store.
    ASSERT_TRUE(fs::exists(folder.File() + ".corrupt-1"));
    if (!isFolder) {
        EXPECT_EQ(ReadAll(folder.File() + ".corrupt-1"), before);
    }
    EXPECT_EQ(Host::PlayerSettings(folder.File()).GetInt("first"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore,
                         testing::Values(Damage{"NotADatabase", WriteGarbage},
                                         Damage{"DamagedPages", DamagePages},
                                         Damage{"FolderInItsPlace", MakeFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerSettings, ASecondDamagedFileNeverOverwritesTheFirst) {
    DataFolder folder;
    WriteGarbage(folder.File());
    { Host::PlayerSettings s(folder.File()); }
    WriteAll(folder.File(), "second damage, longer than the header of a database file.......");
    Host::LogCapture log;
    Host::PlayerSettings s(folder.File());
    EXPECT_TRUE(log.Contains("moved aside to '" + folder.File() + ".corrupt-2'"));
    EXPECT_EQ(ReadAll(folder.File() + ".corrupt-2").substr(0, 13), "second damage");
    EXPECT_EQ(ReadAll(folder.File() + ".corrupt-1").substr(0, 9), "this is n");
}

TEST(PlayerSettings, AFolderThatCannotHoldTheFileKeepsSettingsInMemory) {
    DataFolder folder;
    WriteAll((fs::path(folder.Path()) / "plain-file").string(), "x");
    Host::EngineConfig c;
    c.dataDir = (fs::path(folder.Path()) / "plain-file" / "sub").string(); // under a file: cannot exist
    Host::LogCapture log;
    Host::TestScene scene(c);
    auto& s = scene.GetEngine().Service<Host::PlayerSettings>();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "kept in memory only"));
    EXPECT_EQ(s.Path(), ":memory:");
    s.SetInt("a", 2);
    scene.Step();
    EXPECT_EQ(s.GetInt("a"), 2);
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlayerSettings, FileLocation) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/games/saves", "/xdg", "/home/p", "/games/saves/settings.db"},
        {"", "/xdg", "/home/p", "/xdg/torvik/settings.db"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/torvik/settings.db"},
        {"", nullptr, "/home/p", "/home/p/.local/share/torvik/settings.db"},
        {"", nullptr, nullptr, ":memory:"},
        {":memory:", "/xdg", "/home/p", ":memory:"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        Host::EngineConfig config;
        config.dataDir = c.dataDir;
        EXPECT_EQ(Host::PlayerSettings::FileFor(config), c.expected)
            << c.dataDir << " " << (c.xdg ? c.xdg : "-");
    }
}

} // namespace
