#pragma once
#include <memory>

#include "host/ads/local_ads.hpp"
#include "host/ads/mobile_ads.hpp"
#include "host/ads/video_ads.hpp"
#include "host/core/engine.hpp"

namespace Host {

// The two ad networks of the app: the first with banners, interstitials and rewarded videos, the
// second with videos by placement. Both start as the desktop stand-ins; a platform build puts its
// own in with UseFirst / UseSecond. Events are delivered at the start of each frame, after input;
// what the networks show is drawn over everything else.
class Ads final : public Subsystem {
public:
    explicit Ads(Engine& engine);
    ~Ads() override;
    // Delivers after input (-100); draws before the renderer presents (100).
    int Order() const override { return 50; }

    MobileAds& First() { return *first_; }
    VideoAds& Second() { return *second_; }
    void UseFirst(std::unique_ptr<MobileAds> network);
    void UseSecond(std::unique_ptr<VideoAds> network);
    // The stand-ins, to script them; nullptr once replaced.
    LocalMobileAds* LocalFirst() { return localFirst_; }
    LocalVideoAds* LocalSecond() { return localSecond_; }

    void BeginFrame() override;
    void Present() override;

private:
    Engine& engine_;
    std::unique_ptr<MobileAds> first_;
    std::unique_ptr<VideoAds> second_;
    LocalMobileAds* localFirst_ = nullptr;
    LocalVideoAds* localSecond_ = nullptr;
};

} // namespace Host
