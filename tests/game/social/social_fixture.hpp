#pragma once
// A headless scene beside the leaderboard stand-in: the service's address and table set, the
// social stand-in signing in as a player the service knows, the process caches empty, and the
// device clocks faked.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/play/progress/cache_utils.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/social/leader_boards.hpp"
#include "game/social/leader_store.hpp"
#include "game/social/map_top_players.hpp"
#include "host/core/test_scene.hpp"
#include "host/platform/device_clock.hpp"
#include "host/social/social_network.hpp"
#include "host/storage/player_settings.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_rect.hpp"
#include "host/ui/ui_sprite.hpp"
#include "host/ui/ui_texture.hpp"
#include "game/shell/main_screens.hpp"
#include "game/shell/popup_ui.hpp"
#include "leaderboard_server.hpp"

namespace SocialTest {

inline constexpr const char* kPlayerId = "1234567890";
// Registered for kPlayerId in the constructor, so the server accepts an upload with it for that
// row and answers 401 for another id.
inline constexpr const char* kPlayerToken = "token-of-1234567890";

// A new process: nothing cached yet.
inline void ForgetProcessState() {
    // These are static and outlive a fixture, so without the reset a test would start with the
    // board, pictures, top player or country name of the one before.
    GameFirebaseCache::DataCacheDict.clear();
    AvatarCache::UserCacheList.clear();
    V_MapTopPlayerManager::Top1Player.reset();
    V_MapTopCountry::CountryName.clear();
}

class Fixture : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the server has its address and the
    // scene its services. The addresses are set before a test creates components that load from
    // them.
    Fixture() {
        ForgetProcessState();
        FirebaseManager::Instance()->FirebaseAndroidUrl = server.Base();
        GameFirebaseConfig::Instance()->Table = "Leaderboard";
        social().account = {kPlayerId, kPlayerToken};
        social().accountName = "Lan Anh";
        social().pictureBase = server.Pictures();
        server.Token(kPlayerToken, kPlayerId);
        // Both lambdas read the field at each call, so assigning to now moves the two clocks
        // together without injecting again.
        Clock().Inject([this] { return now; });
        Clock().InjectUtc([this] { return now.ToSeconds(); });
    }
    // The body runs before the members are destroyed, so the caches are emptied while the scene
    // still exists.
    ~Fixture() override { ForgetProcessState(); }

    Host::Engine& Engine() { return scene.GetEngine(); }
    Host::SocialNetwork& social() { return Engine().Service<Host::SocialNetwork>(); }
    Host::PlayerSettings& Store() { return Engine().Service<Host::PlayerSettings>(); }
    Host::DeviceClock& Clock() { return Engine().Service<Host::DeviceClock>(); }
    void Step(int frames = 1) { scene.Step(frames); }
    // Frames (with a little real time for the network) until `done` holds, at most about 3 s.
    template <class Done> bool Run(Done done) {
        // 600 rounds of 5 ms give the 3 s. The condition is tested before each frame, so one that
        // already holds costs no frame.
        for (int i = 0; i < 600 && !done(); ++i) {
            scene.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asks once more, so a condition that came true in the last round counts. It may therefore
        // be called again after holding and must not have side effects.
        return done();
    }
    // Frames until the server has answered `requests` requests in all, then a few more.
    void Settle(size_t requests) {
        // The count covers requests since the fixture was built, not since this call. The result
        // of Run is ignored, so a timeout does not fail the test here; the checks that follow
        // must. With 0 it goes straight to the 20 frames, about 0.1 s.
        Run([&] { return server.Seen().size() >= requests; });
        for (int i = 0; i < 20; ++i) {
            scene.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Writes the stored identity directly instead of running a login, so call it before the code
    // that looks for a signed-up player.
    void SignedUp(const char* id = kPlayerId, const char* name = "Lan Anh") {
        Store().SetString(CacheUtils::kFbId, id);
        Store().SetString(CacheUtils::kUserName, name);
    }
    // A full 86400 seconds keeps the time of day: 10:00 on 2 March becomes 10:00 on 3 March.
    void NextDay() { now = now.AddSeconds(24 * 3600); }

    Host::GameObject& Ui(const std::string& name, Host::Transform* parent = nullptr) {
        Host::GameObject& obj = scene.Create(name, parent);
        obj.AddComponent<Host::UIRect>();
        return obj;
    }
    // The pointer refers to a component on an object created in the scene, so the caller must not
    // delete it.
    template <class W> W* Widget(const std::string& name, Host::GameObject& parent) {
        return &Ui(name, &parent.Transform()).AddComponent<W>();
    }
    Host::GameObject* Child(const std::string& name, Host::GameObject& parent) { return &Ui(name, &parent.Transform()); }

    // A row template with every label, sprite and texture a row can name, inactive as in a scene.
    template <class Row> Row& RowTemplate() {
        Host::GameObject& obj = Ui("RowTemplate");
        Row& row = obj.AddComponent<Row>();
        row.TxtUserName = Widget<Host::UILabel>("TxtUserName", obj);
        row.Avatar = Widget<Host::UITexture>("Avatar", obj);
        row.Flag = Widget<Host::UITexture>("Flag", obj);
        // The checks happen at compile time, so one template serves row types that lack some of
        // these fields. The three fields set above are not optional: a row type without them does
        // not compile.
        if constexpr (requires { row.TxtStt; }) row.TxtStt = Widget<Host::UILabel>("TxtStt", obj);
        if constexpr (requires { row.SpriteStt; }) row.SpriteStt = Widget<Host::UISprite>("SpriteStt", obj);
        if constexpr (requires { row.TxtLevel; }) row.TxtLevel = Widget<Host::UILabel>("TxtLevel", obj);
        if constexpr (requires { row.TxtScore; }) row.TxtScore = Widget<Host::UILabel>("TxtScore", obj);
        if constexpr (requires { row.TxtTime; }) row.TxtTime = Widget<Host::UILabel>("TxtTime", obj);
        obj.SetActive(false);
        return row;
    }
    // A board with its template, grid and loading indicator.
    template <class Board, class Row> Board& MakeBoard() {
        Host::GameObject& obj = Ui(std::string("Board"));
        Board& board = obj.AddComponent<Board>();
        board.ItemPref = &RowTemplate<Row>();
        board.Grid = Widget<Host::UIGrid>("Grid", obj);
        board.Loading = Child("Loading", obj);
        board.Loading->SetActive(false);
        return board;
    }
    // Owner is deduced apart from Row, so a label declared in a base class of the row can be
    // passed. An empty row or label gives "?" instead of being skipped, which keeps the indexes
    // equal to the row positions.
    template <class Row, class Owner>
    static std::vector<std::string> Texts(const std::vector<Host::Ref<Row>>& rows, Host::Ref<Host::UILabel> Owner::*label) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r && (r.Get()->*label) ? (r.Get()->*label)->text : "?");
        return out;
    }

    // The map's lives label, the info panel's and the message popup, for grants of lives.
    struct MapLabels {
        Host::UILabel* mapLife = nullptr;
        Host::UILabel* infoLife = nullptr;
        Host::UILabel* message = nullptr;
        Host::UILabel* title = nullptr;
    };
    // The returned pointers are the same labels the components hold, so a test reads exactly what
    // the game wrote.
    MapLabels MapScreen() {
        MapLabels m;
        Host::GameObject& map = Ui("Map");
        auto& manager = map.AddComponent<V_MapManager>();
        manager.TxtLife = m.mapLife = Widget<Host::UILabel>("TxtLife", map);
        Host::GameObject& info = Ui("PanelInfo");
        auto& panel = info.AddComponent<B_PanelInfo>();
        panel.TxtLife = m.infoLife = Widget<Host::UILabel>("TxtLife", info);
        Host::GameObject& popup = Ui("PopupUI");
        auto& ui = popup.AddComponent<PopupUI>();
        ui.TxtMessage = m.message = Widget<Host::UILabel>("TxtMessage", popup);
        ui.TxtTitle = m.title = Widget<Host::UILabel>("TxtTitle", popup);
        ui.ButtonYes = Child("ButtonYes", popup);
        ui.ButtonNo = Child("ButtonNo", popup);
        return m;
    }
    int Lives() { return GameSharedPref::GetLife(); }

    // Declared before the scene, so it is built first and destroyed last, and its address still
    // answers while the scene shuts down.
    LeaderboardTest::Server server;
    Host::TestScene scene;
    // Its initialiser uses the scene, so it must stay declared after it.
    Host::GameObject& requester = scene.Create("Requester");
    Host::LocalDateTime now{2026, 3, 2, 10, 0, 0};
};

} // namespace SocialTest
