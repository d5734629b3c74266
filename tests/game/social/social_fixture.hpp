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
#include "leaderboard_server.hpp"

namespace SocialTest {

inline constexpr const char* kPlayerId = "1234567890";
inline constexpr const char* kPlayerToken = "token-of-1234567890";

// A new process: nothing cached yet.
inline void ForgetProcessState() {
    GameFirebaseCache::DataCacheDict.clear();
    AvatarCache::UserCacheList.clear();
    V_MapTopPlayerManager::Top1Player.reset();
    V_MapTopCountry::CountryName.clear();
}

class Fixture : public ::testing::Test {
protected:
    Fixture() {
        ForgetProcessState();
        FirebaseManager::Instance()->FirebaseAndroidUrl = server.Base();
        GameFirebaseConfig::Instance()->Table = "Leaderboard";
        social().account = {kPlayerId, kPlayerToken};
        social().accountName = "Lan Anh";
        social().pictureBase = server.Pictures();
        server.Token(kPlayerToken, kPlayerId);
        Clock().Inject([this] { return now; });
        Clock().InjectUtc([this] { return now.ToSeconds(); });
    }
    ~Fixture() override { ForgetProcessState(); }

    Host::Engine& Engine() { return scene.GetEngine(); }
    Host::SocialNetwork& social() { return Engine().Service<Host::SocialNetwork>(); }
    Host::PlayerSettings& Store() { return Engine().Service<Host::PlayerSettings>(); }
    Host::DeviceClock& Clock() { return Engine().Service<Host::DeviceClock>(); }
    void Step(int frames = 1) { scene.Step(frames); }
    // Frames (with a little real time for the network) until `done` holds, at most about 3 s.
    template <class Done> bool Run(Done done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            scene.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // Frames until the server has answered `requests` requests in all, then a few more.
    void Settle(size_t requests) {
        Run([&] { return server.Seen().size() >= requests; });
        for (int i = 0; i < 20; ++i) {
            scene.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void SignedUp(const char* id = kPlayerId, const char* name = "Lan Anh") {
        Store().SetString(CacheUtils::kFbId, id);
        Store().SetString(CacheUtils::kUserName, name);
    }
    void NextDay() { now = now.AddSeconds(24 * 3600); }

    LeaderboardTest::Server server;
    Host::TestScene scene;
    Host::GameObject& requester = scene.Create("Requester");
    Host::LocalDateTime now{2026, 3, 2, 10, 0, 0};
};

} // namespace SocialTest
