/*
 * Owns the two ad networks and passes them the frame: events and time at its start, drawing at its
 * end.
 */
#include "host/ads/ads.hpp"

namespace Host {

Ads::Ads(Engine& engine) : engine_(engine) {
    auto first = std::make_unique<LocalMobileAds>();
    localFirst_ = first.get();
    first_ = std::move(first);
    auto second = std::make_unique<LocalVideoAds>();
    localSecond_ = second.get();
    second_ = std::move(second);
}

Ads::~Ads() = default;

void Ads::UseFirst(std::unique_ptr<MobileAds> network) {
    if (!network) return;
    first_ = std::move(network);
    localFirst_ = nullptr;
}

void Ads::UseSecond(std::unique_ptr<VideoAds> network) {
    if (!network) return;
    second_ = std::move(network);
    localSecond_ = nullptr;
}

void Ads::BeginFrame() {
    const float dt = engine_.UnscaledDeltaTime();
    first_->Deliver(dt);
    second_->Deliver(dt);
}

void Ads::Present() {
    first_->Draw();
    second_->Draw();
}

} // namespace Host
