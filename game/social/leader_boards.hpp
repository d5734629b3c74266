#pragma once
// The map's leaderboard popup, its three tab boards and their rows.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "game/shell/popup_base.hpp"
#include "game/social/leader_store.hpp"
#include "host/core/game_object.hpp"
#include "host/render/texture.hpp"
#include "host/ui/ui_grid.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_sprite.hpp"
#include "host/ui/ui_texture.hpp"
#include "host/social/social_network.hpp"

struct UserCache {
    std::string FbId;
    std::shared_ptr<Host::Texture> Tex;
};

// Downloaded avatars by social id, for the life of the process.
class AvatarCache {
public:
    static inline std::vector<UserCache> UserCacheList;

    // Adds an entry only when none is held for `fbId`.
    static void AddCache(const std::string& fbId, std::shared_ptr<Host::Texture> tex);
    static const UserCache* GetUserCache(const std::string& fbId);
};

// A row's name, avatar and flag. A failed avatar is downloaded again by ReloadAvatar.
class LeaderRowBase : public Pelmora::MonoBase {
public:
    Host::Ref<Host::UILabel> TxtUserName;
    Host::Ref<Host::UITexture> Avatar;
    Host::Ref<Host::UITexture> Flag;
    LeaderConfig _config;
    bool _isAvatarLoaded = false;

    void ReloadAvatar();

protected:
    // Keeps the record, shows its name, avatar and flag.
    void ShowIdentity(const LeaderConfig& record);
};

// Position number, name, "Stage : " and "Score : ".
class B_RankItem : public LeaderRowBase {
public:
    Host::Ref<Host::UILabel> TxtStt;
    Host::Ref<Host::UILabel> TxtLevel;
    Host::Ref<Host::UILabel> TxtScore;

    void Config(int position, const LeaderConfig& record);
};

// Positions 1 to 3 as the sprites "1-Text" ... "3-Text", later ones as a number.
class RankedRowBase : public LeaderRowBase {
public:
    Host::Ref<Host::UILabel> TxtStt;
    Host::Ref<Host::UISprite> SpriteStt;

protected:
    void ShowPosition(int position);
};

class V_LeaderItemTime : public RankedRowBase {
public:
    Host::Ref<Host::UILabel> TxtTime;
    void Config(int position, const LeaderConfig& record);
};

class V_LeaderItemScore : public RankedRowBase {
public:
    Host::Ref<Host::UILabel> TxtScore;
    void Config(int position, const LeaderConfig& record);
};

class V_LeaderItemStage : public RankedRowBase {
public:
    Host::Ref<Host::UILabel> TxtLevel;
    Host::Ref<Host::UILabel> TxtScore;
    void Config(int position, const LeaderConfig& record);
};

// The player's own record without a position.
class V_LeaderSelfItem : public LeaderRowBase {
public:
    Host::Ref<Host::UILabel> TxtLevel;
    Host::Ref<Host::UILabel> TxtScore;
    Host::Ref<Host::UILabel> TxtTime;
    void Config(const LeaderConfig& record);
};

namespace LeaderBoards {
// "Time : " + seconds rounded to one decimal, half to even, without ".0" for whole values, + "s".
std::string TimeText(float seconds);
// The board orders (stable: ties keep the reply's order).
void SortByStage(std::vector<LeaderConfig>& list);
void SortByTime(std::vector<LeaderConfig>& list);
void SortByScore(std::vector<LeaderConfig>& list);
inline constexpr int kLimit = 20;
} // namespace LeaderBoards

// A board: its rows are made from `ItemPref` into `Grid` once the list arrives; `Loading` shows
// while it is asked for. A later Show only retries the rows' missing avatars, and a Show while
// the request is out adds nothing.
template <class Self, class Row> class LeaderBoardManager : public Pelmora::SingletonGame<Self> {
public:
    Host::Ref<Row> ItemPref;
    Host::Ref<Host::UIGrid> Grid;
    Host::Ref<Host::GameObject> Loading;
    bool _isLoaded = false;
    std::vector<Host::Ref<Row>> _list;

    bool IsLoading() const { return loading_; }

protected:
    void Fill(int key, const char* order, void (*sort)(std::vector<LeaderConfig>&));

private:
    bool loading_ = false;
};

class V_LeaderStageManager : public LeaderBoardManager<V_LeaderStageManager, B_RankItem> {
public:
    void Show();
    static std::string GetOrderStage() { return "Level"; }
};

class V_LeaderTimeManager : public LeaderBoardManager<V_LeaderTimeManager, V_LeaderItemTime> {
public:
    void Show();
    static std::string GetOrderTime() { return "Level"; }
};

class V_LeaderScoreManager : public LeaderBoardManager<V_LeaderScoreManager, V_LeaderItemScore> {
public:
    void Show();
    static std::string GetOrderScore() { return "Score"; }
};

// The popup's own row, or the login button for a player without a social id.
class V_LeaderSelfManager : public Pelmora::SingletonGame<V_LeaderSelfManager> {
public:
    Host::Ref<Host::GameObject> ButtonLogin;
    Host::Ref<B_RankItem> MyLeaderItem;

    void Show();
    void InitMyRankLevel();
    void OnClickLogin();

private:
    void UserCallBack();
};

class V_PopupRank : public LeaderBoardManager<V_PopupRank, B_RankItem> {
public:
    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<V_LeaderSelfManager> LeaderSelf;

    void Show();
    void Load();
    void OnClickExit();
};

// The popup's tab pages: a tab button shows its page, hides the others and sends "Show" to the
// page's object, whose board (if it has one) fills itself.
class LeaderTabs : public Pelmora::MonoBase {
public:
    std::vector<Host::Ref<Host::GameObject>> Pages;

    void ShowPage(size_t index);
    void ShowFirst() { ShowPage(0); }
    void ShowSecond() { ShowPage(1); }
    void ShowThird() { ShowPage(2); }
};
