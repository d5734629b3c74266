#pragma once
// The map's social popup (share the game, invite friends: 2 lives each, once per calendar day),
// the social calls behind it, and the game-services wrapper nothing calls.
#include <functional>
#include <string>
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "game/shell/popup_base.hpp"
#include "host/core/game_object.hpp"
#include "host/ui/ui_label.hpp"

class PopupFacebook : public Pelmora::SingletonGame<PopupFacebook> {
public:
    static constexpr const char* kShareActive = "fb_active_1";
    static constexpr const char* kRequestActive = "fb_active_2";
    static constexpr const char* kNextDay = "fb_nextday";

    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<Host::GameObject> TxtWarning; // shown while neither reward is available today
    int type = 0;                           // 1 share pending, 2 request pending

    void Show();
    void OnClickShare();
    void OnClickInvite();
    void Login();
    void Hide();

private:
    // The reward behind `key` is offered as `pending`: through a login first without a social id.
    void Offer(int pending, const char* key);
    void UserCallBack();
};

namespace Pelmora {

class PelmoraFacebookManager : public SingletonGame<PelmoraFacebookManager> {
public:
    static constexpr const char* kShareTitle = "Tambo Quest : The First Edition";
    static constexpr const char* kShareDescription = "Brings your back to the childhood memories with Tambo quest";
    static constexpr const char* kRequestMessage = "Tambo Quest : The First Edition. Come play this great game!";
    static constexpr int kLives = 2;

    std::string ShareUrl; // the game's store page; empty: Constants::GameUrl

    // A completed share (or request) adds 2 lives and spends its reward for the day.
    void Share();
    void Request();
    void Invite();
    void LoginAndShareLink();
    void LoginAndInviteFriends();

private:
    void Rewarded(const char* key);
    void LoginThen(std::function<void()> then);
};

// The platform's game-services login; its leaderboard and achievement calls do nothing.
class GPSManager : public SingletonGame<GPSManager> {
public:
    std::vector<std::string> LeaderBoards;

    void Authenticate(std::function<void()> callback);
    void AuthenticateAndShowLeaderBoard() {}
    void ShowLeaderBoard() {}
    void ShowAllLeaderBoard() {}
    void UnLockAchievement() {}
    void ShowAchievementUI() {}
    void PutScore() {}
    void PutLevel() {}
};

} // namespace Pelmora
