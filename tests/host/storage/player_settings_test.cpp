/*
 * Exercises a key-value store for player settings against real files, from plain round trips to
 * damaged files and files that cannot be opened. Tests that touch the disk work in a temporary
 * DataFolder and reopen the store, because only a fresh open shows what was really written. Sudden
 * exits are real: a forked child is killed by a signal, and the parent then inspects the folder.
 * Two outcomes are kept apart: a damaged file is moved aside and replaced, while a store that
 * merely cannot be opened stays untouched and the game plays on memory. Both groups are driven by
 * tables of functions that spoil the folder.
 */
#include "host/storage/player_settings.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed afterwards.
class DataFolder {
public:
    // mkdtemp replaces the six X's inside the buffer it is given, so after the call `pattern`
    // itself holds the name of the new folder. On failure the path stays empty.
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "torvik-settings-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    // The error code overload keeps a failed removal from throwing out of a destructor. Tests
    // declare the folder before the scene or store that uses it; destruction runs in reverse, so
    // the store has closed its files before they are deleted.
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string File() const { return (fs::path(path_) / "settings.db").string(); }

private:
    std::string path_;
};

// Passing only the folder makes the engine's own store open the same path that File() returns, so
// a test can look at that file from outside.
Host::EngineConfig ConfigFor(const DataFolder& folder) {
    Host::EngineConfig c;
    c.dataDir = folder.Path();
    return c;
}

// A file that is missing or cannot be read gives an empty string, not an error. Callers that need
// the file to be there check for it separately.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content; the stream is closed, and so flushed, by the time this returns.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(PlayerSettings, ValuesRoundTripThroughAReopenedFile) {
    DataFolder folder;
    // The quote and parenthesis would end a literal if the key were pasted into a statement, so
    // this reads back only if keys are handled as plain data.
    const std::string sqlLikeKey = "x'); DROP TABLE settings; --";
    // The explicit length matters: without it the string would end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    {
        Host::TestScene scene(ConfigFor(folder));
        auto& s = scene.GetEngine().Service<Host::PlayerSettings>();
        EXPECT_EQ(s.Path(), folder.File());
        s.SetInt("h_life", 10);
        // The smallest 32-bit int, written as a subtraction because 2147483648 on its own does not
        // fit an int.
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
        // Stepping here commits "gone" and the integer "retyped" first, so the delete and the
        // change of type below act on rows already in the file, not on changes still pending.
        scene.Step();
        s.DeleteKey("gone");
        s.SetString("retyped", "three");
        scene.Step();
        s.SetInt("h_life", 9); // committed at exit, not by a frame
    }
    // The scene has been destroyed by now, so everything read from here on comes from the file,
    // including the 9 that was set after the last frame.
    Host::PlayerSettings s(folder.File());
    EXPECT_EQ(s.GetInt("h_life"), 9);
    EXPECT_EQ(s.GetInt("min"), -2147483647 - 1);
    // Exact comparison on purpose: a float must come back bit for bit, although 0.1 has no exact
    // binary form.
    EXPECT_EQ(s.GetFloat("time"), 0.1f);
    EXPECT_EQ(s.GetFloat("neg"), -1234.5f);
    EXPECT_EQ(s.GetString("db_username"), "Ünïcødé ✓");
    EXPECT_TRUE(s.HasKey("empty"));
    // A stored empty string counts as present, so the default must not replace it.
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
    // Numbers are not converted between types: h_life holds the integer 9, yet reading it as a
    // float gives the default 0, not 9.
    EXPECT_EQ(s.GetFloat("h_life"), 0.0f);
    EXPECT_EQ(s.GetString("time"), "");
}

TEST(PlayerSettings, ChangesReachTheFileAtTheEndOfTheFrame) {
    DataFolder folder;
    Host::TestScene scene(ConfigFor(folder));
    auto& s = scene.GetEngine().Service<Host::PlayerSettings>();
    s.SetInt("max_level", 4);
    EXPECT_TRUE(s.HasPendingChanges());
    // A second store on the same file sees only what has been committed. It serves as the outside
    // view here, while `s` already shows its own pending change.
    EXPECT_FALSE(Host::PlayerSettings(folder.File()).HasKey("max_level"));
    scene.Step();
    EXPECT_FALSE(s.HasPendingChanges());
    EXPECT_EQ(Host::PlayerSettings(folder.File()).GetInt("max_level"), 4);

    s.DeleteAll();
    // Order within a frame counts: if the delete were applied after the pending writes at commit
    // time, this value would vanish with the old ones.
    s.SetInt("h_life", 10); // set after the delete in the same frame: kept
    EXPECT_FALSE(s.HasKey("max_level"));
    scene.Step();
    Host::PlayerSettings reopened(folder.File());
    EXPECT_FALSE(reopened.HasKey("max_level"));
    EXPECT_EQ(reopened.GetInt("h_life"), 10);
}

// The child commits max_level 7 in its one full frame, then sets 8 and is killed before another
// frame ends. The parent must find 7 and no h_score, which shows that durability comes from the
// frame's commit and not from an orderly shutdown.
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
            // SIGKILL cannot be caught and runs no destructors, so neither the engine nor the
            // store gets a chance to commit what is pending.
            raise(SIGKILL);
        }
        // Reached only if the signal did not end the process. The normal exit then fails the
        // WIFSIGNALED check in the parent, and _exit keeps the child from running on into the test
        // runner.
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
    // The capture starts before the store is opened, so this also covers opening: picking up after
    // a killed process is ordinary and must not log anything.
    EXPECT_TRUE(log.Lines().empty());
}

// One way to spoil a store. `name` becomes the suffix of the test's name, so it may hold only
// letters, digits and underscores; `apply` must leave a file at the given path.
struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
};
// GoogleTest finds this by argument type and prints the name in messages; without it the parameter
// would appear as raw bytes.
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

// 300 copies of a 29-character phrase make 8700 bytes with no SQLite header at the start, so the
// file is not a database at all.
void WriteGarbage(const std::string& file) {
    std::string junk;
    for (int i = 0; i < 300; ++i)
        junk += "this is not a settings store ";
    WriteAll(file, junk);
}

// A real store whose second page is overwritten.
void DamagePages(const std::string& file) {
    {
        // 300 values of 200 characters come to at least 60000 bytes, enough to spread over many
        // pages. Leaving the block closes the store, so the file is complete before its bytes are
        // read.
        Host::PlayerSettings s(file);
        for (int i = 0; i < 300; ++i)
            s.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = ReadAll(file);
    // Makes sure the overwritten range, which ends at 12288, lies well inside the file; writing
    // past the end of `bytes` would be undefined.
    ASSERT_GT(bytes.size(), 16384u);
    // The first 4096 bytes stay as they are, so the file still begins like a real database and the
    // damage shows only further in.
    for (size_t i = 4096; i < 12288; ++i)
        bytes[i] = static_cast<char>(0xA5);
    WriteAll(file, bytes);
}

class DamagedStore : public testing::TestWithParam<Damage> {};

// A damaged file must neither stop the game nor be lost: it is renamed with its bytes unchanged,
// and an empty store takes its place. key1 is one of the keys DamagePages writes, so finding it
// would mean that old content had leaked into the new store.
TEST_P(DamagedStore, IsMovedAsideAndReplacedByAnEmptyStore) {
    DataFolder folder;
    GetParam().apply(folder.File());
    const std::string before = ReadAll(folder.File());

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
    EXPECT_EQ(ReadAll(folder.File() + ".corrupt-1"), before);
    EXPECT_EQ(Host::PlayerSettings(folder.File()).GetInt("first"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore,
                         testing::Values(Damage{"NotADatabase", WriteGarbage},
                                         Damage{"DamagedPages", DamagePages}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a store that cannot be opened

// How the player's progress was left in the store before the next start.
enum class Progress {
    None,   // no store yet
    Closed, // committed and closed: all of it in settings.db
    InWal,  // the process was killed after a frame: the last commits are in settings.db-wal only
};

void WriteProgress(Host::PlayerSettings& s) {
    s.SetInt("max_level", 7);
    s.SetFloat("time", 12.5f);
    s.SetString("fbid", "1234");
}

void ExpectProgress(const Host::PlayerSettings& s) {
    EXPECT_EQ(s.GetInt("max_level"), 7);
    EXPECT_EQ(s.GetFloat("time"), 12.5f);
    EXPECT_EQ(s.GetString("fbid"), "1234");
}

// Brings the folder into the given state and does nothing for None. For Closed, the destructor
// commits the pending values. InWal needs a killed process, because SQLite folds the -wal file
// into the database and deletes it when the last connection closes normally.
void Leave(Progress how, const std::string& file) {
    if (how == Progress::Closed) {
        Host::PlayerSettings s(file);
        WriteProgress(s);
    } else if (how == Progress::InWal) {
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            Host::PlayerSettings s(file);
            WriteProgress(s);
            s.Save();
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Confirms that the log file survived the kill; otherwise the InWal cases would test an
        // ordinary closed store without anyone noticing.
        ASSERT_TRUE(fs::exists(file + "-wal"));
    }
}

// Replaces the one occurrence of `from` by a text of the same length.
void Patch(const std::string& file, std::string_view from, std::string_view to) {
    std::string bytes = ReadAll(file);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << "'" << from << "' is not in " << file;
    // A second occurrence would make it unclear which one to change, so the search continues one
    // byte further on and must find nothing.
    ASSERT_EQ(bytes.find(from, at + 1), std::string::npos);
    // Equal lengths keep every other byte at its offset, so the file stays well formed and a
    // second call with the texts swapped restores it exactly.
    ASSERT_EQ(from.size(), to.size());
    bytes.replace(at, from.size(), to);
    WriteAll(file, bytes);
}

// Everything under a folder: the size and a hash of each file's bytes, the kind of anything
// else. Nothing but regular files is read (a pipe would block).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> seen;
    std::error_code ec;
    // With the error code overloads a folder that cannot be walked ends the loop and does not
    // throw.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string& what = seen[fs::relative(it->path(), folder).string()];
        // symlink_status describes the link itself, so a link put in place of a file is recorded
        // as a link and its target is never read.
        switch (it->symlink_status().type()) {
        case fs::file_type::regular: {
            const std::string bytes = ReadAll(it->path().string());
            what = "file of " + std::to_string(bytes.size()) + " bytes, hash " +
                   std::to_string(std::hash<std::string>{}(bytes));
            break;
        }
        case fs::file_type::directory:
            what = "folder";
            break;
        case fs::file_type::symlink:
            what = "link";
            break;
        default:
            what = "other";
            break;
        }
    }
    return seen;
}

// Root passes every permission check, so the cases that rest on permission bits run as this
// user, who owns the folder but has no such privilege.
constexpr uid_t kNobody = 65534;
// Exit status by which the child says it could not give up root. It must differ from 0, which
// means the session ran to its end.
constexpr int kCannotDropRoot = 77;

// Called after the obstacle is in place. Ownership has to change because the cases set the owner's
// bits: mkdtemp makes the folder private to its creator, so another user could not even enter it,
// and the store would fail for the wrong reason. lchown changes a link itself, not what it points
// to.
void HandToNobody(const std::string& folder) {
    ASSERT_EQ(lchown(folder.c_str(), kNobody, kNobody), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
}

// One start of the game on a store that cannot be opened: it must run on memory, say so,
// and take a frame's commit, a Save() and the exit without touching the file. Returns what
// went wrong, empty when nothing did.
std::string PlayWithoutTheFile(const DataFolder& folder) {
    // Problems are gathered as text because this runs in a forked child, where a failed EXPECT
    // would be recorded in the child's memory and never reach the parent's result.
    std::string problems;
    Host::LogCapture log;
    {
        Host::TestScene scene(ConfigFor(folder));
        auto& s = scene.GetEngine().Service<Host::PlayerSettings>();
        const std::string error = "Stored settings: cannot open '" + folder.File() + "' (";
        const std::string consequence = "playing without saving, the file is kept and tried again next start";
        // The message is checked in two pieces, since the reason in parentheses between them
        // depends on the obstacle.
        if (!log.Contains(Host::LogLevel::Error, error) ||
            !log.Contains(Host::LogLevel::Error, consequence)) {
            problems += "expected the error \"" + error + "...); " + consequence + "\"; the log has:\n";
            for (const Host::LogLine& line : log.Lines())
                problems += "  " + line.text + "\n";
        }
        if (s.Path() != ":memory:") problems += "the store runs on '" + s.Path() + "', not in memory\n";
        s.SetInt("played", 1);
        scene.Step();
        if (s.GetInt("played") != 1) problems += "a change was lost at the end of the frame\n";
        s.SetInt("played", 2);
        if (s.Save()) problems += "Save() reports a change as saved with no file to save it to\n";
        s.SetInt("played", 3); // pending at exit
    }
    return problems;
}

// `ran` stays false only when the child could not drop root, which leads to a skipped test. A
// failed pipe or fork reports true with a problem, so that it fails the test instead.
struct Session {
    bool ran = false;
    std::string problems;
};

// Runs PlayWithoutTheFile in a child process, as kNobody when `asNobody`: a start of its own,
// as a player's would be, and a way to drop root.
Session PlayInAChild(const DataFolder& folder, bool asNobody) {
    int out[2];
    if (pipe(out) != 0) return {true, "cannot make a pipe"};
    pid_t child = fork();
    if (child == -1) return {true, "cannot fork"};
    if (child == 0) {
        close(out[0]);
        // Groups go first and the user last: once the user ID is no longer root, the process has
        // no right to change its groups.
        if (asNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(kCannotDropRoot);
        const std::string problems = PlayWithoutTheFile(folder);
        // write may accept only part of the text, so the loop carries on from the first byte not
        // yet sent.
        for (size_t done = 0; done < problems.size();) {
            ssize_t n = write(out[1], problems.data() + done, problems.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // _exit leaves at once; a return would let the child go on with the parent's test on the
        // same folder.
        _exit(0);
    }
    // The parent must drop its copy of the write end, or the read loop below would never see the
    // end of the data.
    close(out[1]);
    Session session;
    char buffer[512];
    // The pipe is drained before waitpid. The other way round, a child with more text than the
    // pipe can hold would block in write while the parent waited for it to exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        session.problems.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return {true, "lost the child"};
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRoot) return {};
    session.ran = true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        session.problems += "the session did not exit cleanly (status " + std::to_string(status) + ")\n";
    return session;
}

// Something in the data folder that keeps an intact store from being opened, and how it goes
// away again.
struct Obstacle {
    const char* name;
    Progress progress;
    bool restsOnPermissions;
    void (*put)(const std::string& file);
    void (*remove)(const std::string& file);
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
    *out << obstacle.name;
}

class UnopenableStore : public testing::TestWithParam<Obstacle> {};

TEST_P(UnopenableStore, IsKeptAsItWasAndReadIntactOnceTheCauseIsGone) {
    const Obstacle& obstacle = GetParam();
    DataFolder folder;
    // An ASSERT inside a helper leaves only the helper, so the wrapper is what stops the test when
    // the setup failed.
    ASSERT_NO_FATAL_FAILURE(Leave(obstacle.progress, folder.File()));
    ASSERT_NO_FATAL_FAILURE(obstacle.put(folder.File()));
    const bool asNobody = obstacle.restsOnPermissions && geteuid() == 0;
    if (asNobody) {
        ASSERT_NO_FATAL_FAILURE(HandToNobody(folder.Path()));
    }
    // Taken after the change of owner, so that the session is the only thing that can alter the
    // folder between the two snapshots.
    const auto before = Snapshot(folder.Path());

    const Session session = PlayInAChild(folder, asNobody);
    if (!session.ran) {
        obstacle.remove(folder.File());
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user, so permission bits "
                        "would not apply";
    }
    EXPECT_EQ(session.problems, "");
    EXPECT_EQ(Snapshot(folder.Path()), before) << "the folder changed while its store could not be opened";

    obstacle.remove(folder.File());
    Host::LogCapture log;
    Host::TestScene scene(ConfigFor(folder));
    auto& s = scene.GetEngine().Service<Host::PlayerSettings>();
    EXPECT_EQ(s.Path(), folder.File());
    if (obstacle.progress != Progress::None) ExpectProgress(s);
    EXPECT_FALSE(s.HasKey("played")) << "a change from the session without the file reached it";
    EXPECT_FALSE(log.Contains(Host::LogLevel::Error, "")) << log.Lines().front().text;
    // An intact store must not be mistaken for a damaged one, so no copy may have been set aside
    // at any point.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
}

constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;

INSTANTIATE_TEST_SUITE_P(
    Causes, UnopenableStore,
    testing::Values(
        Obstacle{"ShmWithoutPermission", Progress::InWal, true,
                 [](const std::string& f) { fs::permissions(f + "-shm", fs::perms::none); },
                 [](const std::string& f) { fs::permissions(f + "-shm", kReadWrite); }},
        // SQLite never follows a link in place of the -shm file.
        Obstacle{"ShmIsALink", Progress::InWal, false,
                 [](const std::string& f) {
                     fs::remove(f + "-shm");
                     // The link's target does not exist. Anything created through the link would
                     // turn up in the second snapshot as a new "-elsewhere" entry.
                     fs::create_symlink(f + "-elsewhere", f + "-shm");
                 },
                 [](const std::string& f) { fs::remove(f + "-shm"); }},
        // Opens, but cannot be sized or mapped: an I/O error, not damage.
        Obstacle{"ShmIsAPipe", Progress::InWal, false,
                 [](const std::string& f) {
                     fs::remove(f + "-shm");
                     ASSERT_EQ(mkfifo((f + "-shm").c_str(), 0600), 0);
                 },
                 [](const std::string& f) { fs::remove(f + "-shm"); }},
        Obstacle{"WalIsAFolder", Progress::Closed, false,
                 [](const std::string& f) { fs::create_directory(f + "-wal"); },
                 [](const std::string& f) { fs::remove(f + "-wal"); }},
        // The file is writable, but its -wal and -shm cannot be made beside it.
        Obstacle{
            "ReadOnlyDataFolder", Progress::Closed, true,
            [](const std::string& f) {
                // Without the write bit the folder can be listed and entered, but no new file can
                // be made in it.
                fs::permissions(fs::path(f).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
            },
            [](const std::string& f) { fs::permissions(fs::path(f).parent_path(), fs::perms::owner_all); }},
        Obstacle{"FolderInPlaceOfTheFile", Progress::None, false,
                 [](const std::string& f) {
                     // This turns settings.db itself into a folder with content, and the note
                     // inside lets the snapshot show whether anything was deleted or replaced.
                     fs::create_directories(fs::path(f) / "inside");
                     WriteAll(f + "/inside/note", "the player's own");
                 },
                 [](const std::string& f) { fs::remove_all(f); }},
        // A store whose value column has another name, as another version of the game might
        // leave it: not ours to move away.
        Obstacle{"TableOfAnotherShape", Progress::Closed, false,
                 [](const std::string& f) { Patch(f, "value) WITHOUT ROWID", "worth) WITHOUT ROWID"); },
                 [](const std::string& f) { Patch(f, "worth) WITHOUT ROWID", "value) WITHOUT ROWID"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerSettings, ASecondDamagedFileNeverOverwritesTheFirst) {
    DataFolder folder;
    WriteGarbage(folder.File());
    { Host::PlayerSettings s(folder.File()); }
    WriteAll(folder.File(), "second damage, longer than the header of a database file.......");
    Host::LogCapture log;
    Host::PlayerSettings s(folder.File());
    // The first damaged file already holds the name ending in 1, so the second must take the next
    // number and both stay readable.
    EXPECT_TRUE(log.Contains("moved aside to '" + folder.File() + ".corrupt-2'"));
    EXPECT_EQ(ReadAll(folder.File() + ".corrupt-2").substr(0, 13), "second damage");
    EXPECT_EQ(ReadAll(folder.File() + ".corrupt-1").substr(0, 9), "this is n");
}

TEST(PlayerSettings, AFolderThatCannotHoldTheFileKeepsSettingsInMemory) {
    DataFolder folder;
    WriteAll((fs::path(folder.Path()) / "plain-file").string(), "x");
    Host::EngineConfig c;
    // Creating a folder below a regular file fails for root too, so this case needs no change of
    // user.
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
    // A null value means the variable is unset for the scope. The old value is copied, because the
    // pointer from getenv may not survive the setenv that follows.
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
    // Empty when the variable did not exist before, which the destructor must tell apart from a
    // variable set to an empty text.
    std::optional<std::string> old_;
};

// The rows show the order of choice: a configured folder wins, then XDG_DATA_HOME if it is an
// absolute path, then a folder under HOME, and memory if none is left. A relative XDG path is
// passed over, so the third row lands under /home/p.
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
        // Both guards live for one turn of the loop, so each row starts from the real environment
        // and the last row leaves it restored.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        Host::EngineConfig config;
        config.dataDir = c.dataDir;
        EXPECT_EQ(Host::PlayerSettings::FileFor(config), c.expected)
            << c.dataDir << " " << (c.xdg ? c.xdg : "-");
    }
}

} // namespace
