/*
 * Runs the popup that pays lives for sharing the game or sending a request. Two stored flags say
 * which rewards are open: Show arms them through the day check, and a click on an open one
 * remembers the choice in `type`. Without a stored social id the player signs in first and
 * UserCallBack resumes the choice. PelmoraFacebookManager makes the network call, and its success
 * callback closes the flag and grants the lives.
 */
#include "game/social/social_popups.hpp"

#include "game/play/audio/sound_utils.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/play/foundation/prefs.hpp"
#include "game/play/progress/cache_utils.hpp"
#include "game/play/util/date_time_utils.hpp"
#include "game/social/detail/social_views.hpp"
#include "game/social/leader_store.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/social/social_network.hpp"

HOST_REGISTER(PopupFacebook, "PopupFacebook", HOST_FIELD(PopupBase), HOST_FIELD(TxtWarning), HOST_BUTTON(Show),
              HOST_BUTTON(OnClickShare), HOST_BUTTON(OnClickInvite), HOST_BUTTON(Hide));

namespace {
Host::SocialNetwork& Social() { return Host::Engine::Get().Service<Host::SocialNetwork>(); }
bool Available(const char* key) { return Pelmora::Prefs().GetInt(key) == 1; }
} // namespace

void PopupFacebook::Show() {
    if (PopupBase) PopupBase->Show();
    // Must come before NextDay, which works from the same stored day; a value that can't be parsed
    // is removed first.
    SocialViews::ForgetUnreadableDay(kNextDay);
    auto arm = [] {
        Pelmora::Prefs().SetInt(kShareActive, 1);
        Pelmora::Prefs().SetInt(kRequestActive, 1);
    };
    Pelmora::DateTimeUtils::NextDay(kNextDay, arm, arm);
    // Read after the day check, which may just have armed both flags.
    SocialViews::Activate(TxtWarning, !Available(kShareActive) && !Available(kRequestActive));
}

void PopupFacebook::OnClickShare() { Offer(1, kShareActive); }

void PopupFacebook::OnClickInvite() { Offer(2, kRequestActive); }

void PopupFacebook::Offer(int pending, const char* key) {
    SoundUtils::Click();
    // A reward already spent ends here, before `type` changes or a login starts.
    if (!Available(key)) return;
    // Kept in a member because the login answers later, and UserCallBack then has to know which
    // call to make.
    type = pending;
    if (CacheUtils::GetFbId().empty())
        Login();
    else if (type == 1)
        Pelmora::PelmoraFacebookManager::Instance()->Share();
    else
        Pelmora::PelmoraFacebookManager::Instance()->Request();
}

void PopupFacebook::Login() {
    SoundUtils::Click();
    SocialViews::SignIn(*this, {"public_profile", "email"}, [this] { UserCallBack(); });
}

void PopupFacebook::UserCallBack() {
    if (CacheUtils::GetFbId().empty()) return;
    if (type == 1)
        Pelmora::PelmoraFacebookManager::Instance()->Share();
    else
        Pelmora::PelmoraFacebookManager::Instance()->Request();
    // The sign-in has just stored the social id that SaveScore writes under, so the player's
    // record can go up now.
    GameFirebaseConfig::Instance()->SaveScore(RankHandle::GetLeaderConfig(), GameObject(), nullptr);
}

void PopupFacebook::Hide() {
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}

namespace Pelmora {

HOST_REGISTER(PelmoraFacebookManager, "Pelmora::PelmoraFacebookManager", HOST_FIELD(ShareUrl));
HOST_REGISTER(GPSManager, "Pelmora::GPSManager", HOST_FIELD(LeaderBoards));

// The flag is cleared on success, not on the click, so a cancelled or failed share can be tried
// again the same day.
void PelmoraFacebookManager::Rewarded(const char* key) {
    Prefs().SetInt(key, 0);
    SocialViews::GrantLives(kLives);
}

void PelmoraFacebookManager::Share() {
    Social().ShareLink(ShareUrl.empty() ? Constants::GameUrl : ShareUrl, kShareTitle, kShareDescription, GameObject(),
                       [this](const Host::SocialResult& r) {
                           if (r.Succeeded()) Rewarded(PopupFacebook::kShareActive);
                       });
}

void PelmoraFacebookManager::Request() {
    Social().AppRequest(kRequestMessage, GameObject(), [this](const Host::SocialResult& r) {
        if (r.Succeeded()) Rewarded(PopupFacebook::kRequestActive);
    });
}

// Asks for the friend list and logs an error if there is one; no reward is tied to it.
void PelmoraFacebookManager::Invite() {
    Social().GraphGet("/me/friends", GameObject(), [](const Host::SocialResult& r) {
        if (!r.error.empty()) Host::Log::Error(r.error);
    });
}

// Runs `then` at once when a session exists, otherwise after the login has answered.
void PelmoraFacebookManager::LoginThen(std::function<void()> then) {
    if (Social().IsLoggedIn()) {
        then();
        return;
    }
    Social().LogInWithReadPermissions({"public_profile,user_friends"}, GameObject(),
                                      [then = std::move(then)](const Host::SocialResult&) {
                                          // The session state decides, not the result passed in,
                                          // so a cancelled login does nothing.
                                          if (Social().IsLoggedIn()) then();
                                      });
}

void PelmoraFacebookManager::LoginAndShareLink() {
    LoginThen([this] { Share(); });
}

void PelmoraFacebookManager::LoginAndInviteFriends() {
    LoginThen([this] { Invite(); });
}

// Desktop builds have no game-services login: nobody is authenticated, so nothing is called.
void GPSManager::Authenticate(std::function<void()>) {}

} // namespace Pelmora
