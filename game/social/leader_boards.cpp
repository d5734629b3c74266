/*
 * Fills the leaderboards and their rows. A board's Show gives Fill a cache key, an order field and
 * a sort; Fill gets the list from GameFirebaseConfig, sorts and cuts it, copies the row template
 * for the records and puts the list in the cache. Rows leave name, avatar and flag to ShowIdentity
 * and add their own texts. The popup also shows the player's own row, or a login button while no
 * social id is stored.
 */
#include "game/social/leader_boards.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>

#include "game/play/audio/sound_utils.hpp"
#include "game/play/progress/cache_utils.hpp"
#include "game/social/detail/social_views.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

using SocialViews::Activate;
using SocialViews::SetText;

HOST_REGISTER(B_RankItem, "B_RankItem", HOST_FIELD(TxtUserName), HOST_FIELD(Avatar), HOST_FIELD(Flag),
              HOST_FIELD(TxtStt), HOST_FIELD(TxtLevel), HOST_FIELD(TxtScore));
HOST_REGISTER(V_LeaderItemTime, "V_LeaderItemTime", HOST_FIELD(TxtUserName), HOST_FIELD(Avatar), HOST_FIELD(Flag),
              HOST_FIELD(TxtStt), HOST_FIELD(SpriteStt), HOST_FIELD(TxtTime));
HOST_REGISTER(V_LeaderItemScore, "V_LeaderItemScore", HOST_FIELD(TxtUserName), HOST_FIELD(Avatar), HOST_FIELD(Flag),
              HOST_FIELD(TxtStt), HOST_FIELD(SpriteStt), HOST_FIELD(TxtScore));
HOST_REGISTER(V_LeaderItemStage, "V_LeaderItemStage", HOST_FIELD(TxtUserName), HOST_FIELD(Avatar), HOST_FIELD(Flag),
              HOST_FIELD(TxtStt), HOST_FIELD(SpriteStt), HOST_FIELD(TxtLevel), HOST_FIELD(TxtScore));
HOST_REGISTER(V_LeaderSelfItem, "V_LeaderSelfItem", HOST_FIELD(TxtUserName), HOST_FIELD(Avatar), HOST_FIELD(Flag),
              HOST_FIELD(TxtLevel), HOST_FIELD(TxtScore), HOST_FIELD(TxtTime));
// Show is registered as a message as well as a button, because LeaderTabs::ShowPage reaches a
// board by sending "Show" to the page's object.
HOST_REGISTER(V_LeaderStageManager, "V_LeaderStageManager", HOST_FIELD(ItemPref), HOST_FIELD(Grid),
              HOST_FIELD(Loading), HOST_BUTTON(Show), HOST_MESSAGE(Show));
HOST_REGISTER(V_LeaderTimeManager, "V_LeaderTimeManager", HOST_FIELD(ItemPref), HOST_FIELD(Grid),
              HOST_FIELD(Loading), HOST_BUTTON(Show), HOST_MESSAGE(Show));
HOST_REGISTER(V_LeaderScoreManager, "V_LeaderScoreManager", HOST_FIELD(ItemPref), HOST_FIELD(Grid),
              HOST_FIELD(Loading), HOST_BUTTON(Show), HOST_MESSAGE(Show));
HOST_REGISTER(V_LeaderSelfManager, "V_LeaderSelfManager", HOST_FIELD(ButtonLogin), HOST_FIELD(MyLeaderItem),
              HOST_BUTTON(OnClickLogin));
HOST_REGISTER(V_PopupRank, "V_PopupRank", HOST_FIELD(ItemPref), HOST_FIELD(Grid), HOST_FIELD(Loading),
              HOST_FIELD(PopupBase), HOST_FIELD(LeaderSelf), HOST_BUTTON(Show), HOST_BUTTON(Load),
              HOST_BUTTON(OnClickExit));
HOST_REGISTER(LeaderTabs, "LeaderTabs", HOST_FIELD(Pages), HOST_BUTTON(ShowFirst), HOST_BUTTON(ShowSecond),
              HOST_BUTTON(ShowThird));

// ------------------------------------------------------------------ avatar cache

void AvatarCache::AddCache(const std::string& fbId, std::shared_ptr<Host::Texture> tex) {
    // The first texture held for an id stays; one that arrives later for the same id is dropped.
    if (GetUserCache(fbId)) return;
    UserCacheList.push_back({fbId, std::move(tex)});
}

// Searches from the front and gives nullptr for an id that is not held. The pointer leads into the
// vector, so it must not be kept across an AddCache, whose push_back can move the entries.
const UserCache* AvatarCache::GetUserCache(const std::string& fbId) {
    for (const UserCache& entry : UserCacheList)
        if (entry.FbId == fbId) return &entry;
    return nullptr;
}

// ------------------------------------------------------------------ texts and orders

namespace LeaderBoards {

std::string TimeText(float seconds) {
    // NaN and infinite times count as 0. Widening to double first keeps even the largest float
    // finite when multiplied by ten.
    double tenths = std::isfinite(seconds) ? static_cast<double>(seconds) * 10.0 : 0.0;
    // nearbyint follows the current rounding mode, so the mode is set for that one call and put
    // back. 12.25 gives 122.5 tenths, rounds to 122 and shows "Time : 12.2s"; 12.75 gives 127.5,
    // then 128 and "12.8".
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST); // ties to even
    tenths = std::nearbyint(tenths);
    std::fesetround(mode);
    char text[64];
    if (std::fmod(tenths, 10.0) == 0.0)
        std::snprintf(text, sizeof text, "%.0f", tenths / 10.0);
    else
        std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    std::string shown = text;
    // A small negative time such as -0.04 rounds to minus zero, which prints as "-0".
    if (shown == "-0") shown = "0";
    return "Time : " + shown + "s";
}

void SortByStage(std::vector<LeaderConfig>& list) {
    std::stable_sort(list.begin(), list.end(), [](const LeaderConfig& a, const LeaderConfig& b) {
        return a.Level != b.Level ? a.Level > b.Level : a.Score > b.Score;
    });
}

void SortByTime(std::vector<LeaderConfig>& list) {
    // The higher level wins and time only breaks ties: level 9 in 300 s stands before level 8 in
    // 10 s, but after level 9 in 200 s.
    std::stable_sort(list.begin(), list.end(), [](const LeaderConfig& a, const LeaderConfig& b) {
        return a.Level != b.Level ? a.Level > b.Level : a.TotalTime < b.TotalTime;
    });
}

void SortByScore(std::vector<LeaderConfig>& list) {
    // Here the level only decides between equal scores.
    std::stable_sort(list.begin(), list.end(), [](const LeaderConfig& a, const LeaderConfig& b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Level > b.Level;
    });
}

} // namespace LeaderBoards

// ------------------------------------------------------------------ rows

void LeaderRowBase::ShowIdentity(const LeaderConfig& record) {
    // The record is kept so that ReloadAvatar can ask for the same id again after a failed
    // download.
    _config = record;
    SetText(TxtUserName, record.UserName);
    SocialViews::LoadAvatar(*this, record.FbId, Avatar, [this] { _isAvatarLoaded = true; });
    // Without the fallback, a valid code that has no flag image leaves the picture the widget
    // already has.
    SocialViews::LoadFlag(Flag, record.CountryCode, false);
}

void LeaderRowBase::ReloadAvatar() {
    if (_isAvatarLoaded) return;
    SocialViews::LoadAvatar(*this, _config.FbId, Avatar, [this] { _isAvatarLoaded = true; });
}

void B_RankItem::Config(int position, const LeaderConfig& record) {
    SetText(TxtStt, std::to_string(position));
    ShowIdentity(record);
    SetText(TxtLevel, "Stage : " + std::to_string(record.Level));
    SetText(TxtScore, "Score : " + std::to_string(record.Score));
}

void RankedRowBase::ShowPosition(int position) {
    // Position 2 shows the sprite "2-Text" and hides the number; position 4 hides the sprite and
    // shows "4". Each widget is optional and handled on its own.
    const bool top = position >= 1 && position <= 3;
    if (SpriteStt) {
        SpriteStt->GameObject().SetActive(top);
        if (top) SpriteStt->SpriteName(std::to_string(position) + "-Text");
    }
    if (TxtStt) {
        TxtStt->GameObject().SetActive(!top);
        TxtStt->text = std::to_string(position);
    }
}

void V_LeaderItemTime::Config(int position, const LeaderConfig& record) {
    ShowPosition(position);
    ShowIdentity(record);
    SetText(TxtTime, LeaderBoards::TimeText(record.TotalTime));
}

void V_LeaderItemScore::Config(int position, const LeaderConfig& record) {
    ShowPosition(position);
    ShowIdentity(record);
    SetText(TxtScore, "Score : " + std::to_string(record.Score));
}

void V_LeaderItemStage::Config(int position, const LeaderConfig& record) {
    ShowPosition(position);
    ShowIdentity(record);
    SetText(TxtLevel, "Stage : " + std::to_string(record.Level));
    SetText(TxtScore, "Score : " + std::to_string(record.Score));
}

void V_LeaderSelfItem::Config(const LeaderConfig& record) {
    ShowIdentity(record);
    SetText(TxtLevel, "Stage : " + std::to_string(record.Level));
    SetText(TxtScore, "Score : " + std::to_string(record.Score));
    SetText(TxtTime, LeaderBoards::TimeText(record.TotalTime));
}

// ------------------------------------------------------------------ boards

template <class Self, class Row>
void LeaderBoardManager<Self, Row>::Fill(int key, const char* order, void (*sort)(std::vector<LeaderConfig>&)) {
    // Once filled, a board keeps its rows and their order; another Show only retries avatars. A
    // row reference can be empty, hence the check.
    if (_isLoaded) {
        for (auto& row : _list)
            if (row) row->ReloadAvatar();
        return;
    }
    if (loading_) return;
    // Must be set before GetDataConfig is called, since that can answer or fail before it returns.
    // Set afterwards, the flag would stay true after an unsent request and block each later Show.
    loading_ = true;
    Activate(Loading, true);
    auto answered = [this, key, sort](const std::vector<LeaderConfig>& reply) {
        loading_ = false;
        if (_isLoaded) return;
        // The reply is const and may be the cache's own list, so a copy is sorted.
        std::vector<LeaderConfig> list = reply;
        sort(list);
        // Cutting comes after sorting, so the records dropped are the lowest by this board's
        // order.
        if (list.size() > static_cast<size_t>(LeaderBoards::kLimit)) list.resize(LeaderBoards::kLimit);
        // Without a template or grid no rows are made, yet the list is still cached and the board
        // counts as loaded.
        if (ItemPref && Grid) {
            for (size_t i = 0; i < list.size(); ++i) {
                Host::GameObject* copy =
                    this->GameObject().GetEngine().Instantiate(ItemPref->GameObject(), &Grid->GameObject().Transform());
                if (!copy) continue;
                copy->SetActive(true);
                Row* row = copy->template GetComponent<Row>();
                if (!row) continue;
                // Positions start at 1 and follow the list index, so a row that could not be made
                // leaves a gap instead of shifting the later numbers.
                row->Config(static_cast<int>(i) + 1, list[i]);
                _list.emplace_back(row);
            }
            Grid->Reposition();
        }
        // The sorted and cut list is what later readers of this key get. V_PopupRank and
        // V_LeaderStageManager use the same key, so the one that loads second can fill its rows
        // without a request.
        GameFirebaseCache::PutToCache(key, list);
        _isLoaded = true;
        Activate(Loading, false);
    };
    // The failure callback clears only the request flag; _isLoaded stays false, so the next Show
    // asks again.
    GameFirebaseConfig::Instance()->GetDataConfig(key, order, LeaderBoards::kLimit, this->GameObject(),
                                                  std::move(answered), [this] { loading_ = false; });
}

void V_LeaderStageManager::Show() {
    // The request orders by level alone; SortByStage then settles equal levels by score.
    Fill(GameFirebaseCache::GetLeaderStageKey(), "Level", &LeaderBoards::SortByStage);
}

void V_LeaderTimeManager::Show() {
    // The records are also picked by level, since time only matters between players on the same
    // level.
    Fill(GameFirebaseCache::GetLeaderTimeKey(), "Level", &LeaderBoards::SortByTime);
}

void V_LeaderScoreManager::Show() {
    Fill(GameFirebaseCache::GetLeaderScoreKey(), "Score", &LeaderBoards::SortByScore);
}

// ------------------------------------------------------------------ the popup and own row

void V_LeaderSelfManager::Show() {
    // The stored social id, not the state of the network session, decides between own row and
    // login button.
    if (CacheUtils::GetFbId().empty()) {
        if (MyLeaderItem) MyLeaderItem->GameObject().SetActive(false);
        Activate(ButtonLogin, true);
        return;
    }
    Activate(ButtonLogin, false);
    InitMyRankLevel();
}

void V_LeaderSelfManager::InitMyRankLevel() {
    if (!MyLeaderItem) return;
    MyLeaderItem->GameObject().SetActive(true);
    MyLeaderItem->Config(-1, RankHandle::GetLeaderConfig());
}

void V_LeaderSelfManager::OnClickLogin() {
    SoundUtils::Click();
    auto& social = GameObject().GetEngine().Service<Host::SocialNetwork>();
    // Both a live session and a stored id are needed to skip the login; if either is missing,
    // SignIn runs and stores the id anew.
    if (social.IsLoggedIn() && !CacheUtils::GetFbId().empty()) {
        InitMyRankLevel();
        return;
    }
    SocialViews::SignIn(*this, {"public_profile", "email"}, [this] { UserCallBack(); });
}

void V_LeaderSelfManager::UserCallBack() {
    if (CacheUtils::GetFbId().empty()) return;
    Activate(ButtonLogin, false);
    // The row is filled from the upload's completion, which SaveScore runs only after the record
    // was stored and while this object still exists.
    GameFirebaseConfig::Instance()->SaveScore(RankHandle::GetLeaderConfig(), GameObject(), [this] { InitMyRankLevel(); });
}

void V_PopupRank::Show() {
    if (PopupBase) PopupBase->Show();
    // The wired reference goes first; the singleton is used only when none is set.
    if (auto* self = LeaderSelf ? LeaderSelf.Get() : V_LeaderSelfManager::Instance()) self->Show();
    Load();
}

void V_PopupRank::Load() { Fill(GameFirebaseCache::GetLeaderStageKey(), "Level", &LeaderBoards::SortByStage); }

void V_PopupRank::OnClickExit() {
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}

void LeaderTabs::ShowPage(size_t index) {
    // An index beyond the last page hides all pages, and no message is sent.
    for (size_t i = 0; i < Pages.size(); ++i)
        if (Pages[i]) Pages[i]->SetActive(i == index);
    // The page is switched on before it gets the message, so its board fills while active.
    if (index < Pages.size() && Pages[index]) Pages[index]->SendMessage("Show", {}, false);
}
