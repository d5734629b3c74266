#pragma once
// The start-up object's companions in a headless scene: the ad mediation on both ad networks'
// desktop stand-ins, and a way to publish a configuration document directly.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/admob_manager.hpp"
#include "game/shell/arcus_ads_manager.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "game/shell/velmo_execute.hpp"
#include "host/ads/ads.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace ShellTest {

// A configuration document with the given ad switches and lists (JSON texts of the lists).
inline std::string Document(const std::string& adConfig, const std::string& inters, const std::string& videos,
                            const std::string& banners = "[]") {
    return R"({"AdConfig": )" + adConfig + R"(, "Banners": )" + banners + R"(, "Inters": )" + inters +
           R"(, "Videos": )" + videos + "}";
}

inline std::string Switches(bool banner, bool inter, bool video, bool revert = false) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    return std::string(R"({"BannerShow": )") + b(banner) + R"(, "InterShow": )" + b(inter) + R"(, "VideoShow": )" +
           b(video) + R"(, "InterRevert": )" + b(revert) + "}";
}

class AdsScene {
public:
    // `prepare` runs before the networks start, to script the stand-ins (fills, failures) or the
    // adapters' settings.
    template <class Prepare> explicit AdsScene(Prepare prepare)
        : sdk_(scene_.Create("VelmoSDK")), network_(scene_.GetEngine().Service<Host::Ads>()) {
        ads = &sdk_.AddComponent<VelmoGame::DaxAdsManager>();
        admob = &sdk_.AddComponent<VelmoGame::AdmobManager>();
        arcus = &sdk_.AddComponent<VelmoGame::ArcusAdsManager>();
        admob->APP_ID = "app";
        admob->BANNER_ID = "banner";
        admob->INTERSTITIAL_ID = "interstitial";
        admob->REWARD_ID = "reward";
        arcus->AppId = "game";
        first = network_.LocalFirst();
        second = network_.LocalSecond();
        prepare(*this);
        ads->Init();
        scene_.Step(2); // the loads answer
    }
    AdsScene() : AdsScene([](AdsScene&) {}) {}

    void Publish(const std::string& document) {
        std::string why;
        ASSERT_TRUE(VelmoGame::VelmoExecute::PaserData(document, &why)) << why;
    }

    // Which network has something in front ("admob", "arcus" or ""); it is closed, watched to
    // the end, and a few frames pass so the next ad loads.
    std::string TakeShown() {
        scene_.Step();
        std::string shown;
        if (first->Showing() != Host::LocalMobileAds::Front::None) {
            shown = "admob";
            first->Earn();
            first->Close();
        } else if (second->Showing()) {
            shown = "arcus";
            second->Finish();
        }
        scene_.Step(3);
        return shown;
    }

    Host::TestScene& Scene() { return scene_; }
    Host::GameObject& Sdk() { return sdk_; }

    VelmoGame::DaxAdsManager* ads = nullptr;
    VelmoGame::AdmobManager* admob = nullptr;
    VelmoGame::ArcusAdsManager* arcus = nullptr;
    Host::LocalMobileAds* first = nullptr;
    Host::LocalVideoAds* second = nullptr;

private:
    Host::TestScene scene_;
    Host::GameObject& sdk_;
    Host::Ads& network_;
};

} // namespace ShellTest
