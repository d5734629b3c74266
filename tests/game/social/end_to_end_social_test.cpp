// The built program against the leaderboard stand-in: a player wins level 1, signs in from the
// leaderboard popup and the service then holds the player's record. Under a virtual display the
// same runs keep screenshots of the leaderboard popup, the map's top players, the daily gift and
// the free lives (copied to $TORVIK_SCREENSHOTS when that names a folder).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/play/progress/cache_utils.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/platform/device_clock.hpp"
#include "host/storage/player_settings.hpp"
#include "leaderboard_server.hpp"
#include "support/end_to_end.hpp"
#include "support/replay.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayerId = "1234567890";
constexpr const char* kPlayerToken = "token-of-1234567890";

// Menu Play at (640, 320), then the map's Play at (640, 115): the play scene's first frame is
// frame 33, where a --level run has its frame 1.
constexpr int kLevelStart = 32;
constexpr const char* kToLevel = "10 touch down 0 640 320\n12 touch up 0\n30 touch down 0 640 115\n32 touch up 0\n";
constexpr const char* kToMap = "10 touch down 0 640 320\n12 touch up 0\n";

// Where the map's buttons and the popups' own buttons sit on the 1280 x 720 screen.
std::string Touch(int frame, int x, int y) {
    return std::to_string(frame) + " touch down 0 " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 2) + " touch up 0\n";
}
constexpr int kRankX = 140, kRankY = 510;
constexpr int kFreeX = 140, kFreeY = 240;
constexpr int kGiftX = 140, kGiftY = 330;
constexpr int kSignInX = 640, kSignInY = 98;
constexpr int kTabY = 592, kTimeTabX = 640, kScoreTabX = 940;

// The program's environment for one run: the service, the social stand-in's account and its
// picture address. Removed again when the run is over.
class Environment {
public:
    explicit Environment(const LeaderboardTest::Server& server) {
        Set("TORVIK_LEADERBOARD_URL", server.Base());
        Set("TORVIK_SOCIAL_ID", kPlayerId);
        Set("TORVIK_SOCIAL_TOKEN", kPlayerToken);
        Set("TORVIK_SOCIAL_NAME", "Lan Anh");
        Set("TORVIK_SOCIAL_PICTURES", server.Pictures());
    }
    ~Environment() {
        for (const char* name : {"TORVIK_LEADERBOARD_URL", "TORVIK_SOCIAL_ID", "TORVIK_SOCIAL_TOKEN",
                                 "TORVIK_SOCIAL_NAME", "TORVIK_SOCIAL_PICTURES"})
            unsetenv(name);
    }

private:
    static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
};

const char* const kCountries[] = {"VN", "FR", "DE", "JP", "BR", "US", "GB", "IT", "SE", "", "in", "XX"};
const char* const kNames[] = {"Minh", "Camille", "Jonas", "Haruto", "Lucas", "Emma", "Oliver", "Giulia", "Elsa",
                              "Nobody", "Aarav", "Zed"};

class SocialEndToEnd : public EndToEnd::Test {
protected:
    void SetUp() override {
        EndToEnd::Test::SetUp();
        server.Token(kPlayerToken, kPlayerId);
        for (int i = 0; i < 25; ++i)
            server.Put(std::to_string(2000 + i), 30 - i, 9000 - 300 * i + (i % 3) * 50, 400.0 + 37.3 * i,
                       kCountries[i % 12], std::string(kNames[i % 12]) + " " + std::to_string(i + 1));
    }
    static std::string Level(const std::string& name) {
        std::ifstream in(fs::path(TORVIK_ASSETS_DIR) / "input" / name);
        std::stringstream text;
        text << in.rdbuf();
        return EndToEnd::ShiftedScript(text.str(), kLevelStart);
    }
    std::string Script(const std::string& text) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    EndToEnd::Outcome Run(const std::string& script, int frames, EndToEnd::Display display,
                          const std::string& shot = "") {
        Environment env(server);
        return EndToEnd::Run("--seed 1 --input " + script + " --frames " + std::to_string(frames) + " --data-dir " +
                                 dir.string() + (shot.empty() ? "" : " --screenshot " + (dir / shot).string()),
                             display);
    }
    // A player past the first run, with stored meta state the screenshots show.
    Host::PlayerSettings Settings() { return Host::PlayerSettings((dir / "settings.db").string()); }
    void Keep(const std::string& shot) {
        ASSERT_TRUE(fs::is_regular_file(dir / shot)) << shot;
        if (const char* keep = std::getenv("TORVIK_SCREENSHOTS"); keep && *keep)
            fs::copy_file(dir / shot, fs::path(keep) / shot, fs::copy_options::overwrite_existing);
    }

    size_t BoardReads() const {
        size_t n = 0;
        for (const auto& r : server.Seen()) n += r.path.rfind("/Leaderboard.json?", 0) == 0;
        return n;
    }

    LeaderboardTest::Server server;
};

TEST_F(SocialEndToEnd, AWinThenASignInFromTheLeaderboardPutsThePlayersRecordOnTheService) {
    // The win popup's Menu (640, 210) by frame 3140; the map's Rank, then the popup's Sign in.
    // The headless frames run faster than real time: the last ones leave time for the network.
    const std::string script = std::string(kToLevel) + Level("stage1_1_finish.txt") +
                               Touch(3140, 640, 210) + Touch(3180, kRankX, kRankY) +
                               Touch(3220, kSignInX, kSignInY);
    EndToEnd::Outcome run = Run(Script(script), 30000, EndToEnd::Display::Headless);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("Map: Stage 1/33, Life 10")) << run.log;
    EXPECT_TRUE(run.Logged("Upload complete!")) << run.log;
    EXPECT_FALSE(run.Logged("Upload failed")) << run.log;
    EXPECT_FALSE(run.Logged(kPlayerToken)) << "the token is never logged";
    auto row = server.Row(kPlayerId);
    ASSERT_TRUE(row) << run.log;
    EXPECT_EQ(row->Find("Level")->AsNumber(), 1);
    EXPECT_EQ(row->Find("UserName")->AsString(), "Lan Anh");
    EXPECT_EQ(row->Find("FbId")->AsString(), kPlayerId);
    EXPECT_EQ(server.Rows(), 26u);
    Host::PlayerSettings settings = Settings();
    EXPECT_EQ(settings.GetString(CacheUtils::kFbId), kPlayerId);
}

TEST_F(SocialEndToEnd, HostileBoardRepliesLeaveTheProgramRunning) {
    const std::string huge(2 << 20, 'W');
    const std::string good = R"("42": {"FbId": "42", "UserName": "Good", "Level": 3, "CountryCode": "FR"})";
    for (const std::string& reply :
         {std::string("null"), std::string("[\"not\", \"an\", \"object\"]"),
          "{" + good + R"(, "1": {"UserName": ")" + huge + R"(", "FbId": "../../)" + huge + R"(", "Level": "x"}})",
          "{" + good + R"(, "2": "planted", "3": {"Level": {}, "Score": [], "TotalTime": "soon"}})"}) {
        server.Plant(reply);
        const size_t before = BoardReads();
        const std::string script = std::string(kToMap) + Touch(40, kRankX, kRankY) + Touch(120, kTimeTabX, kTabY) +
                                   Touch(200, kScoreTabX, kTabY);
        // The headless frames outrun the network: the later ones leave time for the replies.
        EndToEnd::Outcome run = Run(Script(script), 12000, EndToEnd::Display::Headless);
        EXPECT_EQ(run.code, 0) << reply.substr(0, 80) << "\n" << run.log.substr(0, 2000);
        EXPECT_TRUE(run.Logged("Map: Stage 0/33, Life 10")) << run.log.substr(0, 2000);
        // The top players, the stage list, the time and the score board each read it.
        EXPECT_EQ(BoardReads() - before, 4u) << reply.substr(0, 80);
    }
}

TEST_F(SocialEndToEnd, UnderAVirtualDisplayThePopupsAreShownWithAvatarsAndFlags) {
    if (!EndToEnd::HasVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    const Host::LocalDateTime today = Host::DeviceClock::SystemNow();
    const int64_t utc = Host::DeviceClock::SystemUtcSeconds();
    {
        Host::PlayerSettings s = Settings();
        s.SetInt(GameSharedPref::kFirst, 1);
        s.SetInt(GameSharedPref::kMaxLevel, 8);
        s.SetInt(GameSharedPref::kLife, 10);
        s.SetInt(GameSharedPref::kScore, 5200);
        s.SetString(CacheUtils::kCountryCode, "FR");
        s.SetInt("re_index", 3);
        s.SetInt("re_day_1", 1);
        s.SetString("DailyReward", today.AddSeconds(-24 * 3600).DateText());
        s.SetString("free_life_hour", std::to_string(utc - 4000));
        s.SetString("free_life_video", std::to_string(utc - 600));
    }
    struct Shot {
        const char* file;
        std::string script;
        int frames;
    };
    const Shot shots[] = {
        {"map_top_players.png", kToMap, 150},
        {"leaderboard.png", std::string(kToMap) + Touch(60, kRankX, kRankY) + Touch(110, kSignInX, kSignInY), 260},
        {"daily_gift.png", std::string(kToMap) + Touch(60, kGiftX, kGiftY), 120},
        {"free_lives.png", std::string(kToMap) + Touch(90, kFreeX, kFreeY), 200},
    };
    for (const Shot& shot : shots) {
        if (std::string(shot.file) == "free_lives.png") {
            // The top player of the service: the player's own id heads the table now.
            server.Put(kPlayerId, 40, 12000, 3600, "VN", "Lan Anh");
        }
        EndToEnd::Outcome run = Run(Script(shot.script), shot.frames, EndToEnd::Display::Window, shot.file);
        ASSERT_EQ(run.code, 0) << shot.file << "\n" << run.log;
        EXPECT_TRUE(run.Logged("Window opened")) << run.log;
        Keep(shot.file);
    }
    EXPECT_TRUE(server.Row(kPlayerId));
}

} // namespace
