/*
 * Stands in for two ad networks on desktop, with drawn panels and scripted results in place of
 * real ads. In the first network, handles and the network share LocalAd states; Load, Show, Earn
 * and Close put events in a queue, and Deliver calls the owners' handlers from it once per frame.
 * The second network tracks a single video and queues its result the same way. Callbacks therefore
 * never run inside the call that caused them. Deliver also runs the countdowns and the close
 * button, and Draw paints what the current state says.
 */
#include "host/ads/local_ads.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/core/component.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/render/detail/sdl_backend.hpp"
#include "host/render/renderer.hpp"
#include "host/ui/overlay.hpp"

namespace Host {

namespace detail {

// The state of one ad, shared by the caller's handle, the network's list and queued events, so it
// outlives a handle dropped while an event waits.
struct LocalAd {
    AdKind kind = AdKind::Banner;
    std::string unitId;
    // Tested before each callback; once the owner is gone, its events are dropped.
    Ref<Object> owner;
    BannerHandlers banner;
    InterstitialHandlers interstitial;
    RewardedHandlers rewarded;
    AdPosition position = AdPosition::Bottom;
    // Becomes true when the loaded event is delivered, not when Load is called.
    bool loaded = false;
    bool visible = false;
    // Set once and never cleared: it silences the handlers and lets Deliver take the ad off the
    // list.
    bool destroyed = false;
};

enum What { kLoaded, kFailedToLoad, kOpened, kFailedToShow, kEarned, kClosed };

// Holds the ad by shared pointer, so a handler that drops its handle can't free the state being
// delivered.
struct LocalAdEvent {
    std::shared_ptr<LocalAd> ad;
    int what = kLoaded;
    std::string message;
};

} // namespace detail

namespace {

using detail::LocalAd;

// The panel's close button, in target pixels from the top-left corner.
OverlayRect CloseButton(int width) { return {static_cast<float>(width) - 180, 20, 160, 60}; }

// True when a touch ended on the close button this frame (the mouse is a touch on desktop).
bool CloseTapped() {
    Engine* e = Engine::Current();
    if (!e) return false;
    Input* input = e->FindService<Input>();
    Renderer* renderer = e->FindService<Renderer>();
    if (!input || !renderer) return false;
    // At a width of 1280 the button covers x from 1100 to 1260 and y from 20 to 80.
    const OverlayRect r = CloseButton(renderer->PixelWidth());
    const float height = static_cast<float>(renderer->PixelHeight());
    for (const Touch& t : input->Touches()) {
        if (t.phase != TouchPhase::Ended) continue;
        // Touches count y from the bottom, the button from the top: at a height of 720, a touch at
        // y 680 becomes 40 and hits.
        const float x = t.position.x, y = height - t.position.y;
        if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) return true;
    }
    return false;
}

// The backend while a frame is being drawn; nullptr when nothing is drawn.
detail::RenderBackend* DrawTarget() {
    Engine* e = Engine::Current();
    Renderer* r = e ? e->FindService<Renderer>() : nullptr;
    if (!r || !r->InFrame() || !r->Drawing()) return nullptr;
    return r->Backend();
}

void Fill(detail::RenderBackend& b, OverlayRect r, Color c) {
    b.Quad(b.White(), SDL_FRect{0, 0, 1, 1}, SDL_FRect{r.x, r.y, r.w, r.h}, detail::ToSdl(c));
    // Flushed at once, so the rectangle is drawn before the label that goes on top of it.
    b.Flush();
}

// A full-screen placeholder: a dark panel, a title, a line below it and, when it can be
// closed, the close button.
void DrawPanel(std::string_view title, std::string_view line, bool closable) {
    detail::RenderBackend* b = DrawTarget();
    if (!b) return;
    const float w = static_cast<float>(b->Width()), h = static_cast<float>(b->Height());
    Fill(*b, {0, 0, w, h}, Color{0.08f, 0.08f, 0.12f, 0.94f});
    Overlay::Label({0, h * 0.35f, w, 60}, title, 48, Color::White(), TextAnchor::Center);
    Overlay::Label({0, h * 0.35f + 80, w, 40}, line, 28, Color::White(), TextAnchor::Center);
    if (!closable) return;
    const OverlayRect c = CloseButton(b->Width());
    Fill(*b, c, Color{0.85f, 0.2f, 0.2f, 1});
    Overlay::Label(c, "Close", 28, Color::White(), TextAnchor::Center);
}

// Rounds up, so 2.1 shows as 3 and 0 appears only when the time has run out; negative values count
// as 0.
int WholeSeconds(float s) { return static_cast<int>(std::ceil(std::max(0.0f, s))); }

// The panel's second line, made again only when what it says changes.
const std::string& PanelLine(detail::PanelText& cache, bool done, float seconds, std::string_view doneText,
                             std::string_view prefix) {
    // WholeSeconds is never negative, so -1 marks the finished text without clashing with a
    // countdown value. The string is thus rebuilt about once a second, not each frame.
    const int whole = done ? -1 : WholeSeconds(seconds);
    if (cache.line.empty() || whole != cache.seconds) {
        cache.seconds = whole;
        cache.line = done ? std::string(doneText) : std::string(prefix) + std::to_string(whole) + " s";
    }
    return cache.line;
}

template <class F> void Guarded(const Ref<Object>& owner, const char* what, F&& fn) {
    // The cast gives null for an owner that is not a Component, and Guard then gets no component.
    Engine::Guard(dynamic_cast<const Component*>(owner.Get()), what, std::forward<F>(fn));
}

// The caller's handle to a banner. It only changes flags in the shared state; the network reads
// them when it draws and when it cleans its list.
class LocalBanner final : public BannerView {
public:
    // The network must still exist when LoadAd is called; destroying the handle touches the shared
    // state alone.
    LocalBanner(LocalMobileAds& network, std::shared_ptr<LocalAd> ad) : network_(network), ad_(std::move(ad)) {}
    ~LocalBanner() override { Destroy(); }
    void LoadAd(const AdRequest& request) override {
        if (!ad_->destroyed) network_.Load(ad_, request);
    }
    // Independent of loading: a banner shown before its ad has arrived appears once the loaded
    // event is delivered.
    void Show() override { ad_->visible = !ad_->destroyed; }
    void Hide() override { ad_->visible = false; }
    void Destroy() override {
        ad_->visible = false;
        ad_->destroyed = true;
    }

private:
    LocalMobileAds& network_;
    std::shared_ptr<LocalAd> ad_;
};

class LocalInterstitial final : public InterstitialAd {
public:
    LocalInterstitial(LocalMobileAds& network, std::shared_ptr<LocalAd> ad) : network_(network), ad_(std::move(ad)) {}
    ~LocalInterstitial() override { Destroy(); }
    void LoadAd(const AdRequest& request) override {
        if (!ad_->destroyed) network_.Load(ad_, request);
    }
    bool IsLoaded() const override { return ad_->loaded && !ad_->destroyed; }
    void Show() override {
        if (IsLoaded()) network_.Show(ad_);
    }
    // An ad already on screen stays there until it is closed, because the network holds it as
    // `front_`, but its handlers are no longer called.
    void Destroy() override { ad_->destroyed = true; }

private:
    LocalMobileAds& network_;
    std::shared_ptr<LocalAd> ad_;
};

class LocalRewarded final : public RewardedAd {
public:
    LocalRewarded(LocalMobileAds& network, std::shared_ptr<LocalAd> ad) : network_(network), ad_(std::move(ad)) {}
    // Nothing else marks a rewarded ad as destroyed, so LoadAd and IsLoaded need no test for it
    // while the handle lives.
    ~LocalRewarded() override { ad_->destroyed = true; }
    void LoadAd(const AdRequest& request) override { network_.Load(ad_, request); }
    bool IsLoaded() const override { return ad_->loaded; }
    void Show() override {
        if (IsLoaded()) network_.Show(ad_);
    }

private:
    LocalMobileAds& network_;
    std::shared_ptr<LocalAd> ad_;
};

} // namespace

// ---------------------------------------------------------------- first network

LocalMobileAds::LocalMobileAds() = default;
// Defaulted here, where the ad and event types are complete, as destroying the containers that
// hold them requires.
LocalMobileAds::~LocalMobileAds() = default;

void LocalMobileAds::Initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
}

// Puts the new state on the network's list and returns it for the handle. The caller fills in the
// handlers before anything can be queued for it.
std::shared_ptr<LocalAd> LocalMobileAds::NewAd(AdKind kind, const std::string& unitId, Object& owner) {
    auto ad = std::make_shared<LocalAd>();
    ad->kind = kind;
    ad->unitId = unitId;
    ad->owner.Reset(&owner);
    ads_.push_back(ad);
    return ad;
}

std::unique_ptr<BannerView> LocalMobileAds::CreateBanner(const std::string& unitId, AdPosition position,
                                                         Object& owner, BannerHandlers handlers) {
    auto ad = NewAd(AdKind::Banner, unitId, owner);
    ad->banner = std::move(handlers);
    ad->position = position;
    return std::make_unique<LocalBanner>(*this, std::move(ad));
}

std::unique_ptr<InterstitialAd> LocalMobileAds::CreateInterstitial(const std::string& unitId, Object& owner,
                                                                   InterstitialHandlers handlers) {
    auto ad = NewAd(AdKind::Interstitial, unitId, owner);
    ad->interstitial = std::move(handlers);
    return std::make_unique<LocalInterstitial>(*this, std::move(ad));
}

std::unique_ptr<RewardedAd> LocalMobileAds::CreateRewardedAd(const std::string& unitId, Object& owner,
                                                             RewardedHandlers handlers) {
    auto ad = NewAd(AdKind::Rewarded, unitId, owner);
    ad->rewarded = std::move(handlers);
    return std::make_unique<LocalRewarded>(*this, std::move(ad));
}

void LocalMobileAds::Queue(const std::shared_ptr<LocalAd>& ad, int what, std::string message) {
    pending_.push_back({ad, what, std::move(message)});
}

void LocalMobileAds::Load(const std::shared_ptr<LocalAd>& ad, const AdRequest& request) {
    const auto k = static_cast<size_t>(ad->kind);
    // Recorded before the outcome is known, so failed loads count as well.
    lastRequest_[k] = request;
    ++loads_[k];
    // A reload makes the ad unavailable until its new loaded event has been delivered.
    ad->loaded = false;
    const bool fills = ad->kind == AdKind::Banner         ? bannerFills
                       : ad->kind == AdKind::Interstitial ? interstitialFills
                                                          : rewardedFills;
    // An empty unit id is reported ahead of a missing fill, whatever the fill switches say.
    if (ad->unitId.empty())
        Queue(ad, detail::kFailedToLoad, "Invalid ad unit id");
    else if (!fills)
        Queue(ad, detail::kFailedToLoad, noFillMessage);
    else
        Queue(ad, detail::kLoaded);
}

// Puts a loaded ad on screen. The handles check IsLoaded before they call this.
void LocalMobileAds::Show(const std::shared_ptr<LocalAd>& ad) {
    if (front_) return; // one full-screen ad at a time
    ad->loaded = false; // an ad object shows once
    if (failToShow) {
        // Delivery has a show-failure callback for rewarded ads alone, so an interstitial fails
        // silently. Either kind has to be loaded again, as `loaded` is already cleared.
        if (ad->kind == AdKind::Rewarded) Queue(ad, detail::kFailedToShow, showFailureMessage);
        return;
    }
    front_ = ad;
    earned_ = false;
    // A negative `rewardSeconds` counts as 0, which earns the reward in the next Deliver unless
    // the ad is closed first.
    countdown_ = ad->kind == AdKind::Rewarded ? std::max(0.0f, rewardSeconds) : 0;
    Queue(ad, detail::kOpened);
}

LocalMobileAds::Front LocalMobileAds::Showing() const {
    if (!front_) return Front::None;
    return front_->kind == AdKind::Rewarded ? Front::Rewarded : Front::Interstitial;
}

float LocalMobileAds::RewardCountdown() const { return Showing() == Front::Rewarded ? countdown_ : 0; }
bool LocalMobileAds::RewardEarned() const { return Showing() == Front::Rewarded && earned_; }

bool LocalMobileAds::BannerVisible() const {
    return std::any_of(ads_.begin(), ads_.end(), [](const auto& a) {
        return a->kind == AdKind::Banner && a->loaded && a->visible && !a->destroyed;
    });
}

void LocalMobileAds::Earn() {
    // Guards against a second reward for the same showing, whether the countdown or a direct call
    // comes first.
    if (Showing() != Front::Rewarded || earned_) return;
    earned_ = true;
    countdown_ = 0;
    Queue(front_, detail::kEarned);
}

void LocalMobileAds::Close() {
    if (!front_) return;
    // Queued before `front_` is released, since the event needs the ad. An earlier reward event is
    // already ahead of it in the queue, so handlers hear of the reward first.
    Queue(front_, detail::kClosed);
    front_.reset();
}

const std::optional<AdRequest>& LocalMobileAds::LastRequest(AdKind kind) const {
    return lastRequest_[static_cast<size_t>(kind)];
}
int LocalMobileAds::Loads(AdKind kind) const { return loads_[static_cast<size_t>(kind)]; }

// One frame of the first network: the close button, then the countdown, then the waiting events.
// Events queued by the first two steps go out in the same call.
void LocalMobileAds::Deliver(float unscaledDelta) {
    // Closing comes before the countdown, so a tap in the frame in which the time would run out
    // still closes without a reward.
    if (front_ && CloseTapped()) Close();
    if (Showing() == Front::Rewarded && !earned_) {
        // With `rewardSeconds` at 5 and frames of 0.5 s, the tenth frame brings it to 0 and earns
        // the reward.
        countdown_ -= unscaledDelta;
        if (countdown_ <= 0) Earn();
    }
    if (pending_.empty()) return;
    // Events raised by the handlers below go out in the next frame.
    delivering_.swap(pending_);
    for (detail::LocalAdEvent& ev : delivering_) {
        LocalAd& ad = *ev.ad;
        // Set before the handler runs, so a loaded handler can show the ad straight away. An ad
        // destroyed in the meantime stays unloaded.
        if (ev.what == detail::kLoaded) ad.loaded = !ad.destroyed;
        // Tested per event, because an earlier handler in this same loop may have destroyed the ad
        // or its owner.
        if (ad.destroyed || !ad.owner) continue;
        Guarded(ad.owner, "ad callback", [&] {
            const std::string& m = ev.message;
            switch (ad.kind) {
            case AdKind::Banner:
            case AdKind::Interstitial: {
                // A copy: a handler may replace the ad that calls it.
                AdHandlers h = ad.kind == AdKind::Banner ? ad.banner : ad.interstitial;
                if (ev.what == detail::kLoaded && h.loaded) h.loaded();
                if (ev.what == detail::kFailedToLoad && h.failedToLoad) h.failedToLoad(m);
                if (ev.what == detail::kOpened && h.opened) h.opened();
                if (ev.what == detail::kClosed && h.closed) h.closed();
                break;
            }
            case AdKind::Rewarded: {
                RewardedHandlers h = ad.rewarded;
                if (ev.what == detail::kLoaded && h.loaded) h.loaded();
                if (ev.what == detail::kFailedToLoad && h.failedToLoad) h.failedToLoad(m);
                if (ev.what == detail::kOpened && h.opening) h.opening();
                if (ev.what == detail::kFailedToShow && h.failedToShow) h.failedToShow(m);
                if (ev.what == detail::kEarned && h.earnedReward) h.earnedReward();
                if (ev.what == detail::kClosed && h.closed) h.closed();
                break;
            }
            }
        });
    }
    delivering_.clear();
    // Destroyed ads leave the list here, after the handlers, except one still on screen. Frames
    // without events return earlier, so a destroyed ad can stay listed for a while; BannerVisible
    // therefore tests the flag itself.
    ads_.erase(std::remove_if(ads_.begin(), ads_.end(),
                              [this](const auto& a) { return a->destroyed && a != front_; }),
               ads_.end());
}

void LocalMobileAds::Draw() {
    detail::RenderBackend* b = DrawTarget();
    if (!b) return;
    if (BannerVisible() && !front_) { // a full-screen ad covers the banner
        const float w = static_cast<float>(b->Width()), h = static_cast<float>(b->Height());
        // The strip takes 8% of the height but at least 32 pixels: 57.6 at 720, and 32 at 300,
        // where 8% would be 24.
        const float stripH = std::max(32.0f, h * 0.08f);
        const bool top = std::any_of(ads_.begin(), ads_.end(), [](const auto& a) {
            return a->kind == AdKind::Banner && a->visible && a->position == AdPosition::Top;
        });
        const OverlayRect strip{0, top ? 0 : h - stripH, w, stripH};
        Fill(*b, strip, Color{0.95f, 0.85f, 0.3f, 1});
        Overlay::Label(strip, "Advertisement", 22, Color{0.1f, 0.1f, 0.1f, 1}, TextAnchor::Center);
    }
    if (Showing() == Front::Interstitial) DrawPanel("Advertisement", "", true);
    if (Showing() == Front::Rewarded)
        DrawPanel("Rewarded video", PanelLine(panel_, earned_, countdown_, "Reward earned", "Reward in "), true);
}

// ---------------------------------------------------------------- second network

LocalVideoAds::LocalVideoAds() = default;
LocalVideoAds::~LocalVideoAds() = default;

void LocalVideoAds::Initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
}

// The placement is ignored: one video serves them all, and none is ready while another is showing.
bool LocalVideoAds::IsReady(const std::string&) const { return initialized_ && ready_ && !showing_; }

void LocalVideoAds::Show(const std::string& placement, Object& owner, std::function<void(ShowResult)> result) {
    // Stored before the check because End takes the owner and the callback from these members, for
    // a refused show too.
    owner_.Reset(&owner);
    result_ = std::move(result);
    if (!IsReady(placement) || failToShow) {
        // A refusal goes through the queue like any other result, so the caller hears of it from
        // Deliver and not from inside Show.
        End(ShowResult::Failed);
        return;
    }
    ready_ = false;
    showing_ = true;
    played_ = false;
    countdown_ = std::max(0.0f, videoSeconds);
    // Counts videos that started; refused ones have returned above.
    ++shows_;
}

// Moves the running request into the queue, which leaves the members free for the next Show, even
// one made from the callback.
void LocalVideoAds::End(ShowResult what) {
    showing_ = false;
    pending_.push_back({owner_, std::move(result_), what});
    owner_.Reset();
    // A moved-from function has an unspecified value, so it is emptied explicitly.
    result_ = nullptr;
}

void LocalVideoAds::Close() {
    // The result depends on whether the video had played to its end when it was closed.
    if (showing_) End(played_ ? ShowResult::Finished : ShowResult::Skipped);
}
void LocalVideoAds::Finish() {
    // Finish and Skip set the outcome and let Close report it. With no video showing, the flag has
    // no effect, as Show resets it.
    played_ = true;
    Close();
}
void LocalVideoAds::Skip() {
    played_ = false;
    Close();
}

void LocalVideoAds::Deliver(float unscaledDelta) {
    // As in the first network, the tap comes first: closing in the frame that would end the video
    // reports Skipped.
    if (showing_ && CloseTapped()) Close();
    if (showing_ && !played_) {
        countdown_ -= unscaledDelta;
        if (countdown_ <= 0) {
            countdown_ = 0;
            // The panel stays up after the video has played; closing it from now on reports
            // Finished.
            played_ = true;
        }
    }
    // Ready a frame after start-up and after each show, while the network fills.
    if (initialized_ && fills && !showing_ && pending_.empty()) ready_ = true;
    // The refill above waits while a result is pending, so a callback that asks for another video
    // right after one has played gets Failed; a frame later one can be ready.
    if (pending_.empty()) return;
    // Callbacks may call Show and queue new results; the swap keeps those out of the list being
    // walked and leaves them for the next frame.
    delivering_.swap(pending_);
    for (Pending& p : delivering_) {
        // A result is dropped when no callback was given or its owner no longer exists.
        if (!p.result || !p.owner) continue;
        Guarded(p.owner, "ad callback", [&] { p.result(p.what); });
    }
    delivering_.clear();
}

void LocalVideoAds::Draw() {
    if (!showing_) return;
    // Can be closed at any moment; `played_` switches the line from the countdown to the closing
    // text.
    DrawPanel("Video", PanelLine(panel_, played_, countdown_, "Thanks for watching", "Ends in "), true);
}

} // namespace Host
