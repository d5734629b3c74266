// The app's start-up: where the remote configuration comes from (primary, secondary, built-in),
// which document wins, the country lookup, and the services it starts.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/play/progress/cache_utils.hpp"
#include "game/play/util/json_utils.hpp"
#include "host/net/test_http_server.hpp"
#include "host/social/push_notifications.hpp"
#include "host/social/social_network.hpp"
#include "host/storage/player_settings.hpp"
#include "shell_fixture.hpp"
#include "support/temp_assets.hpp"

namespace {

using VelmoGame::VelmoExecute;

// A valid document whose GameData.Rate tells which one it is.
std::string Doc(int rate) {
    // Inters and Videos are both present, which the document needs to be accepted. Doc(2), for
    // example, is recognised later by Rate() returning 2.
    return R"({"AdConfig": {"InterShow": true}, "Inters": [{"action": "lose", "count": 2}], "Videos": [],
               "GameData": {"Rate": )" +
           std::to_string(rate) + "}}";
}

TestNet::Reply Answer(int status, std::string body) {
    TestNet::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// The three values differ so that Rate() identifies the source. kBuiltIn has to follow the shipped
// config; IsAUsableDocument fails when the two drift apart.
constexpr int kPrimary = 1, kSecondary = 2, kBuiltIn = 5; // the shipped document's Rate

// Holds replies back until opened.
class Gate {
public:
    // The flag stays set, so a reply that reaches Wait after the opening passes straight through.
    // All waiters are woken because several replies can be held at once.
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        wake_.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers both a spurious wake-up and an Open that came before the wait,
        // whose notification would otherwise be missed.
        wake_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool open_ = false;
};

class Startup : public testing::Test {
protected:
    // The handler looks up route at each request, so a test can replace it after construction. It
    // should do so before Start, while no request can be reading it on a server thread.
    explicit Startup(Host::EngineConfig config = Host::TestScene::InMemory())
        : server_([this](const TestNet::Request& r) { return route(r); }), scene_(config) {}

    // The start-up object with these addresses; "" stays empty, a path is on the test server.
    VelmoExecute& Start(const std::string& primary, const std::string& secondary, const std::string& geo = "") {
        auto url = [this](const std::string& p) { return p.empty() ? p : server_.Url(p); };
        Host::Engine& e = scene_.GetEngine();
        // Start-up work runs when the batch ends, not when the component is added. The addresses
        // must therefore be set inside the batch, or the component would start without them.
        e.BeginBatch();
        Host::GameObject& obj = e.CreateObject("VelmoSDK");
        VelmoExecute& sdk = obj.AddComponent<VelmoExecute>();
        sdk.urlDropbox = url(primary);
        sdk.urlParsebin = url(secondary);
        sdk.GeoUrl = url(geo);
        e.EndBatch();
        return sdk;
    }

    // Runs frames until `done` holds. Before each frame the server gets the real time to answer
    // what it has been asked (but the replies a test holds back), so a second of game time is
    // always long enough for a reply, however busy the machine.
    template <class Done> bool RunUntil(Done done, int maxFrames = 900) {
        // The condition is tested after a frame, so at least one frame runs even when it already
        // holds. False means that maxFrames passed without it.
        for (int i = 0; i < maxFrames; ++i) {
            SettleServer();
            scene_.Step();
            if (done()) return true;
            // A little real time lets a reply that the server has sent travel back to the client
            // before the next frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void SettleServer() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Requests held back by a test count as settled: with 3 seen, 1 answered and 2 held, 1 + 2
        // is not below 3 and the frame goes on. The two-second limit keeps a reply that never
        // comes from blocking the run. heldBack_ does not go down again, so after a gate opens a
        // test has to watch Answered itself.
        while (server_.Answered() + heldBack_ < static_cast<int>(server_.Seen().size()) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The condition never holds, so exactly this many frames run, each with the server settled
    // first.
    void RunFrames(int frames) { RunUntil([] { return false; }, frames); }

    int Seen(const std::string& path) const {
        int n = 0;
        for (const auto& r : server_.Seen()) n += r.path == path;
        return n;
    }
    // -1 stands for no game data, either because nothing is loaded or because the document has no
    // GameData. It differs from each Rate the tests use.
    static int Rate() {
        const auto& data = VelmoExecute::StoreData();
        return data ? data->Rate : -1;
    }

    // Declared before server_, so it is built before the server can call it and destroyed after
    // the server is gone.
    std::function<TestNet::Reply(const TestNet::Request&)> route = [](const TestNet::Request&) {
        return Answer(404, "");
    };
    TestNet::Server server_;
    Host::TestScene scene_;
    // Raised on the server's threads and read by the test's thread, hence atomic.
    std::atomic<int> heldBack_{0};
};

// ---------------------------------------------------------------- where the document comes from

struct SourceCase {
    const char* name;
    TestNet::Reply primary;
    TestNet::Reply secondary;
    int rate; // of the document in use
};
// Lets a failing case print its name in place of the raw bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class ConfigSource : public Startup, public testing::WithParamInterface<SourceCase> {};

TEST_P(ConfigSource, IsTheFirstUsableAnswerInFallbackOrder) {
    route = [](const TestNet::Request& r) {
        // Any path but the primary gets the secondary's reply, which is enough as no geo address
        // is given to Start.
        return r.path == "/primary" ? GetParam().primary : GetParam().secondary;
    };
    Start("/primary", "/secondary");
    ASSERT_TRUE(RunUntil([] { return VelmoExecute::IsLoaded(); }));
    EXPECT_EQ(Rate(), GetParam().rate);
    // Loaded: the retries stop at their next check.
    const int asked = Seen("/primary");
    RunFrames(150);
    EXPECT_EQ(Seen("/primary"), asked);
    // Checked again after the extra frames, so a document that arrives later and replaces the
    // first would be caught.
    EXPECT_EQ(Rate(), GetParam().rate);
}

// Rate is 1, the same as kPrimary, so if a document lacking a list were accepted by mistake, the
// case would see 1 instead of the expected 2 or 5.
const char* kNoInters = R"({"Videos": [], "GameData": {"Rate": 1}})";
const char* kNoVideos = R"({"Inters": [], "GameData": {"Rate": 1}})";

// Each row spoils one condition: the status, the body, the JSON or one of the two lists. The
// error-status row carries a perfectly valid body, so the status alone must rule it out. When
// neither address gives a usable document, the expected Rate is 5.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigSource,
    testing::Values(SourceCase{"PrimaryValid", Answer(200, Doc(kPrimary)), Answer(200, Doc(kSecondary)), kPrimary},
                    SourceCase{"PrimaryEmptySecondaryValid", Answer(200, ""), Answer(200, Doc(kSecondary)), kSecondary},
                    SourceCase{"PrimaryErrorStatusSecondaryValid",
                               Answer(500, Doc(kPrimary)), Answer(200, Doc(kSecondary)), kSecondary},
                    SourceCase{"PrimaryNotJsonSecondaryValid", Answer(200, "<html>"), Answer(200, Doc(kSecondary)), kSecondary},
                    SourceCase{"PrimaryLacksInters", Answer(200, kNoInters), Answer(200, Doc(kSecondary)), kSecondary},
                    SourceCase{"PrimaryLacksVideos", Answer(200, kNoVideos), Answer(200, Doc(kSecondary)), kSecondary},
                    SourceCase{"PrimaryNull", Answer(200, "null"), Answer(200, Doc(kSecondary)), kSecondary},
                    SourceCase{"BothFail", Answer(500, ""), Answer(404, ""), kBuiltIn},
                    SourceCase{"BothLackInters", Answer(200, kNoInters), Answer(200, kNoInters), kBuiltIn}));

TEST_F(Startup, WithoutAddressesTheGameRunsOnTheBuiltInDocument) {
    Start("", "");
    // Ten frames are allowed instead of the usual 900, as there is no reply to wait for.
    ASSERT_TRUE(RunUntil([] { return VelmoExecute::IsLoaded(); }, 10));
    EXPECT_EQ(Rate(), kBuiltIn);
    EXPECT_TRUE(server_.Seen().empty());
}

TEST_F(Startup, ASlowPrimaryIsAskedEverySecondAndTheFirstValidReplyWins) {
    // Held through a shared pointer by both the test and the route, because server threads can
    // still be inside the handler while the test body is ending.
    struct Slow {
        Gate gate;
        std::mutex mutex;
        int primaries = 0;
    };
    auto slow = std::make_shared<Slow>();
    struct Opener {
        std::shared_ptr<Slow> slow;
        ~Opener() { slow->gate.Open(); } // also when the test fails, so the server can stop
    } opener{slow};
    route = [this, slow](const TestNet::Request&) {
        int n;
        {
            // The lock covers the counting and is released before the wait. Held any longer, the
            // first slow reply would keep the third request from being counted and answered.
            std::lock_guard<std::mutex> lock(slow->mutex);
            n = ++slow->primaries;
        }
        if (n < 3) { // the first two are slow
            // Counted before the wait starts, so SettleServer does not spend its full two seconds
            // on this reply in each frame.
            ++heldBack_;
            slow->gate.Wait();
        }
        // The Rate carries the request's number: the held replies are 11 and 12, and the first one
        // to arrive is 13.
        return Answer(200, Doc(10 + n));
    };
    Start("/primary", "/secondary");
    ASSERT_TRUE(RunUntil([] { return VelmoExecute::IsLoaded(); }));
    // At least three, not exactly three, since another request may have gone out before the third
    // reply was processed.
    EXPECT_GE(Seen("/primary"), 3);
    EXPECT_EQ(Rate(), 13);
    slow->gate.Open(); // the slow replies arrive late
    // Waits for the real delivery of replies 11 and 12. Without it the next check could pass
    // simply because they had not been sent yet.
    ASSERT_TRUE(RunUntil([&] { return server_.Answered() >= Seen("/primary"); }));
    RunFrames(10);
    EXPECT_EQ(Rate(), 13);
    // A slow primary does not count as a failed one, so the secondary address is left alone.
    EXPECT_EQ(Seen("/secondary"), 0);
}

TEST_F(Startup, TheFirstDocumentPublishedWinsForTheProcess) {
    Start("", "");
    ASSERT_TRUE(RunUntil([] { return VelmoExecute::IsLoaded(); }, 10));
    std::string why;
    // The document itself is valid, so the refusal can come only from the one already in use, as
    // the reason confirms.
    EXPECT_FALSE(VelmoExecute::PaserData(Doc(kPrimary), &why));
    EXPECT_EQ(why, "a configuration is already loaded");
    EXPECT_EQ(Rate(), kBuiltIn);
}

TEST(Config, ADocumentWithoutOptionalPartsTurnsTheirFeaturesOff) {
    ShellTest::AdsScene ads;
    ASSERT_TRUE(VelmoExecute::PaserData(R"({"Inters": [{"action": "lose", "count": 1}], "Videos": []})"));
    EXPECT_FALSE(VelmoExecute::StoreData());
    EXPECT_FALSE(VelmoExecute::MoreGameList());
    // The document has a rule for "lose" at a count of 1, but no AdConfig. The switch stays off,
    // so the ShowInter call below must put nothing in front even though the rule matches.
    EXPECT_FALSE(ads.ads->AdConfig.InterShow);
    EXPECT_TRUE(ads.ads->Banners.empty());
    ads.ads->ShowInter("lose");
    EXPECT_EQ(ads.TakeShown(), "");
}

TEST(Config, TheMoreGamesListIsKeptWhenTheDocumentHasOne) {
    Host::TestScene scene;
    // Empty Inters and Videos are enough for acceptance; the lists have to be present, not filled.
    ASSERT_TRUE(VelmoExecute::PaserData(
        R"({"Inters": [], "Videos": [], "MoreGames": [{"icon": "https://i/1.png", "name": "Two", "star": 4, "url": "https://s/2"}]})"));
    ASSERT_TRUE(VelmoExecute::MoreGameList());
    ASSERT_EQ(VelmoExecute::MoreGameList()->size(), 1u);
    EXPECT_EQ(VelmoExecute::MoreGameList()->at(0).star, 4);
}

// ---------------------------------------------------------------- the shipped document

TEST(BuiltInConfig, IsAUsableDocument) {
    Host::TestScene scene;
    std::optional<std::string> text = JsonUtils::ParserContentDataToText("config");
    ASSERT_TRUE(text);
    // Parsed directly instead of being published, so a broken shipped file fails with the parser's
    // own error and not with the fallback's symptoms.
    auto doc = JsonUtils::ParserDataFromJsonString<VelmoRespone::Config>(*text);
    ASSERT_TRUE(doc) << doc.error;
    EXPECT_TRUE(doc.value->Inters);
    EXPECT_TRUE(doc.value->Videos);
    EXPECT_TRUE(doc.value->GameData);
    EXPECT_EQ(doc.value->GameData->Rate, kBuiltIn);
}

class BrokenBuiltIn : public Startup {
protected:
    // The argument is evaluated before the base is built, so the broken file is in place when the
    // scene starts. Assets has to be static for the same reason, as there is no object yet to call
    // it on.
    BrokenBuiltIn() : Startup(Assets()) {}
    static Host::EngineConfig Assets() {
        // A static local keeps the temporary assets until the process ends, longer than the engine
        // that reads them.
        static GameTest::TempAssets assets;
        // The JSON is cut off in the middle of a list, so it exists but cannot be parsed.
        assets.Write("resources/config.json", R"({"Inters": [)");
        return assets.Config();
    }
};

TEST_F(BrokenBuiltIn, IsReportedAndThePrimaryIsAskedAgain) {
    int calls = 0;
    route = [&](const TestNet::Request&) {
        ++calls;
        // The first three requests fail and the fourth brings a valid document. With no secondary
        // address and a broken built-in file, loading can succeed only if the primary is asked
        // again after the fallback has failed.
        return calls < 4 ? Answer(500, "") : Answer(200, Doc(kPrimary));
    };
    // Created before Start, so it also catches what is logged during start-up.
    Host::LogCapture log;
    Start("/primary", "");
    ASSERT_TRUE(RunUntil([] { return VelmoExecute::IsLoaded(); }));
    EXPECT_EQ(Rate(), kPrimary);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "The built-in configuration 'config' is unusable ("));
}

// ---------------------------------------------------------------- the country

TEST_F(Startup, AStoredCountryCodeSuppressesEveryGeoRequest) {
    // Both configuration addresses fail, which takes start-up through the secondary step as well,
    // where the country would otherwise be asked for a second time.
    route = [](const TestNet::Request&) { return Answer(500, ""); };
    CacheUtils::SetCountryCode("VN");
    Start("/primary", "/secondary", "/geo");
    ASSERT_TRUE(RunUntil([] { return VelmoExecute::IsLoaded(); }));
    EXPECT_EQ(Seen("/geo"), 0);
    EXPECT_EQ(CacheUtils::GetCountryCode(), "VN");
}

struct GeoCase {
    const char* name;
    const char* reply;
    const char* stored;
};
void PrintTo(const GeoCase& c, std::ostream* os) { *os << c.name; }

class Geo : public Startup, public testing::WithParamInterface<GeoCase> {};

TEST_P(Geo, StoresOnlyATwoLetterCode) {
    route = [](const TestNet::Request& r) {
        if (r.path == "/geo") return Answer(200, GetParam().reply);
        // The primary answers 500 here, so start-up moves on to the secondary and with it to the
        // second geo request. The secondary then supplies a valid document, letting each case
        // finish loading.
        return Answer(r.path == "/secondary" ? 200 : 500, Doc(kSecondary));
    };
    Host::LogCapture log;
    Start("/primary", "/secondary", "/geo");
    ASSERT_TRUE(RunUntil([] { return VelmoExecute::IsLoaded(); }));
    // The geo requests run beside the configuration's: wait for what each case must see, as a
    // busy machine can deliver them after the document.
    if (*GetParam().stored) {
        ASSERT_TRUE(RunUntil([] { return !CacheUtils::GetCountryCode().empty(); }));
    } else {
        // A rejected code leaves nothing to wait for, so the test waits until both requests have
        // been seen. The few frames after that give the last reply time to be processed before the
        // stored code is checked.
        ASSERT_TRUE(RunUntil([&] { return Seen("/geo") >= 2; }));
        RunFrames(5);
    }
    EXPECT_EQ(CacheUtils::GetCountryCode(), GetParam().stored);
    if (*GetParam().stored) {
        EXPECT_TRUE(log.Contains(std::string("Country code: ") + GetParam().stored));
        EXPECT_LE(Seen("/geo"), 2); // the secondary request may go out before the code is in
    } else {
        EXPECT_EQ(Seen("/geo"), 2); // asked again beside the secondary address
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Geo,
                         testing::Values(GeoCase{"TwoLetters", R"({"country": "Germany", "countryCode": "DE"})", "DE"},
                                         GeoCase{"ThreeLetters", R"({"countryCode": "DEU"})", ""},
                                         GeoCase{"OneLetter", R"({"countryCode": "D"})", ""},
                                         GeoCase{"Digit", R"({"countryCode": "D1"})", ""},
                                         GeoCase{"NotAscii", R"({"countryCode": "\u00c9S"})", ""},
                                         GeoCase{"Missing", R"({"country": "Germany"})", ""},
                                         GeoCase{"NotJson", "<html>", ""}));

// ---------------------------------------------------------------- services

TEST_F(Startup, StartsTheSocialNetworkAndReportsTheActivationOnce) {
    Start("", "");
    auto& social = scene_.GetEngine().Service<Host::SocialNetwork>();
    scene_.Step();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.Activations(), 1);
    // The counters must stay at 1 after this second object has had its frames, so neither the
    // initialisation nor the activation is repeated.
    Start("", ""); // a second start-up object (the first scene again) stays idle
    scene_.Step(2);
    EXPECT_EQ(social.InitCalls(), 1);
    EXPECT_EQ(social.Activations(), 1);
}

TEST_F(Startup, StartsPushWithTheTrimmedIdOnlyWhenThereIsOne) {
    auto& push = scene_.GetEngine().Service<Host::PushNotifications>();
    Host::Engine& e = scene_.GetEngine();
    e.BeginBatch();
    auto& sdk = e.CreateObject("VelmoSDK").AddComponent<VelmoExecute>();
    // Blanks lead and a newline trails, so both ends have to be trimmed. No frame is stepped
    // before the checks: push is already started when the batch ends.
    sdk.PushId = "  push-app \n";
    sdk.ProjectId = "project";
    e.EndBatch();
    EXPECT_TRUE(push.Started());
    EXPECT_EQ(push.AppId(), "push-app");
    EXPECT_EQ(push.Display(), Host::PushDisplay::Notification);
}

TEST_F(Startup, KeepsItsObjectAndItsCompanionsAcrossSceneLoads) {
    scene_.GetEngine().RegisterScene("Next", [](Host::Engine&) {});
    VelmoExecute& sdk = Start("", "");
    // The handle can be tested after the scene change, which the plain reference could not be if
    // the object had been destroyed.
    Host::Ref<VelmoExecute> kept(&sdk);
    ASSERT_TRUE(RunUntil([] { return VelmoExecute::IsLoaded(); }, 10));
    scene_.GetEngine().LoadSceneNow("Next");
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->GetComponent<VelmoGame::DaxAdsManager>(), nullptr);
    EXPECT_NE(kept->GetComponent<VelmoGame::AdmobManager>(), nullptr);
    EXPECT_NE(kept->GetComponent<VelmoGame::ArcusAdsManager>(), nullptr);
    // The shared instance must be the companion on the kept object, not one made anew by the scene
    // load, and it must still hold its configuration.
    EXPECT_EQ(VelmoGame::DaxAdsManager::Instance(), kept->GetComponent<VelmoGame::DaxAdsManager>());
    EXPECT_TRUE(VelmoGame::DaxAdsManager::Instance()->Configured());
}

// ---------------------------------------------------------------- the placed object

TEST(VelmoSDKTemplate, OfflineRunsOnTheBuiltInRulesWithBothNetworks) {
    Host::TestScene scene;
    // Uses the placed template as it is, without setting any address, unlike Start, which builds
    // the object by hand.
    ASSERT_NE(scene.GetEngine().Instantiate("VelmoSDK"), nullptr);
    scene.Step(3);
    ASSERT_TRUE(VelmoExecute::IsLoaded());
    auto* ads = VelmoGame::DaxAdsManager::Instance();
    ASSERT_TRUE(ads && ads->Configured());
    auto& network = scene.GetEngine().Service<Host::Ads>();
    ads->ShowBanner("game");
    EXPECT_TRUE(network.LocalFirst()->BannerVisible());
    EXPECT_TRUE(ads->IsVideoLoaded());
    ads->ShowRewardVideo(1);
    // The banner and the rewarded video are both expected on the first network, although the
    // second one is set up too.
    EXPECT_EQ(network.LocalFirst()->Showing(), Host::LocalMobileAds::Front::Rewarded);
}

} // namespace
