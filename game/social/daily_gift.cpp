/*
 * Gives out free lives in three ways: numbered gift days, timed panels, and daily panels for
 * whoever matches the top player or the top country. Opening a popup refreshes its items from
 * stored progress. A timed panel runs in a cycle: a countdown reaches zero, a click grants lives
 * or asks for a rewarded video, and the grant resets the stored time and starts the next
 * countdown. The daily panels share ShowFor, which picks one of three looks and leaves the picture
 * and the eligibility test to the caller.
 */
#include "game/social/daily_gift.hpp"

#include "game/play/audio/sound_utils.hpp"
#include "game/play/progress/cache_utils.hpp"
#include "game/play/util/date_time_utils.hpp"
#include "game/play/util/string_utils.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "game/social/detail/social_views.hpp"
#include "game/social/leader_boards.hpp"
#include "game/social/map_top_players.hpp"
#include "host/core/registry.hpp"

using SocialViews::Activate;
using SocialViews::SetText;

HOST_REGISTER(V_DailyItem, "V_DailyItem", HOST_FIELD(TxtDay), HOST_FIELD(ButtonGet), HOST_FIELD(TickIcon),
              HOST_BUTTON(OnClickGet));
HOST_REGISTER(V_PopupDailyGift, "V_PopupDailyGift", HOST_FIELD(PopupBase), HOST_FIELD(DailyItemList),
              HOST_BUTTON(Show), HOST_BUTTON(OnClickExit));
HOST_REGISTER(V_FreeItemHour, "V_FreeItemHour", HOST_FIELD(Id), HOST_FIELD(Key), HOST_FIELD(TimeReward),
              HOST_FIELD(Life), HOST_FIELD(Type), HOST_FIELD(TxtTime), HOST_FIELD(ButtonGet), HOST_FIELD(TxtButtonGet),
              HOST_BUTTON(OnClickGet));
HOST_REGISTER(V_FreeTopPlayer, "V_FreeTopPlayer", HOST_FIELD(Avatar), HOST_FIELD(ButtonGet), HOST_FIELD(PanelWarning),
              HOST_FIELD(PanelNextDay), HOST_FIELD(Life), HOST_BUTTON(OnClickGet));
HOST_REGISTER(V_FreeTopCountry, "V_FreeTopCountry", HOST_FIELD(Flag), HOST_FIELD(ButtonGet),
              HOST_FIELD(PanelWarning), HOST_FIELD(PanelNextDay), HOST_FIELD(Life), HOST_BUTTON(OnClickGet));
HOST_REGISTER(V_PopupFree, "V_PopupFree", HOST_FIELD(PopupBase), HOST_FIELD(FreeitemList), HOST_BUTTON(Show),
              HOST_BUTTON(OnClickExit));

// ------------------------------------------------------------------ daily gift

void V_DailyItem::Config(const Daily& daily) {
    _daily = daily;
    SetText(TxtDay, "Day " + std::to_string(daily.Day));
    // Received days are tested first because they also satisfy the index test below. With the
    // reward index at 3, a received day 2 shows the tick, an unclaimed day 3 shows the button, and
    // day 4 shows no button.
    if (DailyUtils::IsRecieve(daily.Day)) {
        Activate(ButtonGet, false);
        Activate(TickIcon, true);
    } else if (daily.Day <= DailyUtils::GetIndexReward()) {
        Activate(ButtonGet, true);
        Activate(TickIcon, false);
    } else {
        Activate(ButtonGet, false);
    }
}

void V_DailyItem::OnClickGet() {
    SoundUtils::Click();
    // A button left showing from an older view cannot claim a day twice or one not unlocked.
    if (DailyUtils::IsRecieve(_daily.Day) || _daily.Day < 1 || _daily.Day > DailyUtils::GetIndexReward()) return;
    // The day is recorded before the lives are granted, so another click stops at the check above.
    DailyUtils::SetDayRecieve(_daily.Day);
    Activate(ButtonGet, false);
    Activate(TickIcon, true);
    SocialViews::GrantLives(_daily.Life);
}

void V_PopupDailyGift::OnStart() {
    SocialViews::ForgetUnreadableDay(kDayKey);
    Pelmora::DateTimeUtils::NextDay(kDayKey, nullptr, [] { DailyUtils::SetIndexReward(); });
}

void V_PopupDailyGift::Show() {
    if (PopupBase) PopupBase->Show();
    // The shorter list sets the limit: 5 items with 7 days fill 5 items, and empty slots are
    // skipped.
    for (size_t i = 0; i < DailyItemList.size() && i < DailyUtils::DailyList.size(); ++i)
        if (DailyItemList[i]) DailyItemList[i]->Config(DailyUtils::DailyList[i]);
}

void V_PopupDailyGift::OnClickExit() {
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}

// ------------------------------------------------------------------ timed panel

void V_FreeItemHour::Init() {
    SocialViews::ForgetUnreadableStart(Key);
    Pelmora::DateTimeUtils::RewardTime(Key, TimeReward, nullptr);
}

void V_FreeItemHour::Show() {
    SetText(TxtTime, "--:--");
    Activate(ButtonGet, false);
    SocialViews::ForgetUnreadableStart(Key);
    Pelmora::DateTimeUtils::RewardTime(Key, TimeReward, [this] { Activate(ButtonGet, true); });
    // Show runs at each opening, but one subscription is enough. The callback is shared, so the id
    // picks out this panel's video; it only sets a flag, and OnUpdate makes the grant.
    if (!rewarded_.Connected()) {
        rewarded_ = VelmoGame::DaxAdsManager::Instance()->RewardCallback.Subscribe(this, [this](int id) {
            if (id == Id) _isRecieve = true;
        });
    }
    RestartCountdown();
}

void V_FreeItemHour::RestartCountdown() {
    // The handle refers to a running routine only while counting_ is set. Stopping the old one
    // prevents two countdowns from writing the same label.
    if (counting_) StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
    counting_ = true;
}

Host::Routine V_FreeItemHour::Countdown() {
    for (;;) {
        // Waiting first means the label keeps its "--:--" for the first second.
        co_await Host::Seconds(1);
        const int remaining = Pelmora::DateTimeUtils::GetTimeReward(Key, TimeReward);
        SetText(TxtTime, StringUtils::ConvertSecondToTimer(remaining));
        if (remaining <= 0) {
            Activate(ButtonGet, true);
            SetText(TxtTime, "+" + std::to_string(Life) + " Life");
            // Cleared before the routine ends, so RestartCountdown does not try to stop a finished
            // one.
            counting_ = false;
            co_return;
        }
    }
}

void V_FreeItemHour::OnClickGet() {
    SoundUtils::Click();
    if (Pelmora::DateTimeUtils::GetTimeReward(Key, TimeReward) > 0) return;
    // Type 1 pays only after the video is reported through RewardCallback, type 0 pays at once,
    // and other values do nothing.
    if (Type == 1)
        VelmoGame::DaxAdsManager::Instance()->ShowRewardVideo(Id);
    else if (Type == 0)
        GetLife();
}

void V_FreeItemHour::OnUpdate() {
    if (!_isRecieve) return;
    // The flag stays set while time is left, so a reward reported 20 s early is paid once the
    // remaining time reaches 0.
    if (Pelmora::DateTimeUtils::GetTimeReward(Key, TimeReward) > 0) return;
    // Cleared before the grant, so one report pays once.
    _isRecieve = false;
    GetLife();
}

void V_FreeItemHour::GetLife() {
    SocialViews::GrantLives(Life);
    ResetReward();
}

void V_FreeItemHour::ResetReward() {
    SetText(TxtTime, "--:--");
    Activate(ButtonGet, false);
    // The stored time is reset before the countdown restarts, because the routine computes the
    // remaining time from the same key.
    Pelmora::DateTimeUtils::ResetTimeReward(Key);
    RestartCountdown();
}

// ------------------------------------------------------------------ daily panels

namespace {

// Holds references to a panel's three objects and switches exactly one of them on in each look.
// Copies refer to the same component fields, so a DailyPanel must not outlive its component.
struct DailyPanel {
    Host::Ref<Host::GameObject>& button;
    Host::Ref<Host::GameObject>& warning;
    Host::Ref<Host::GameObject>& nextDay;

    void Offered() const {
        Activate(button, true);
        Activate(warning, false);
        Activate(nextDay, false);
    }
    void Waiting() const {
        Activate(button, false);
        Activate(warning, false);
        Activate(nextDay, true);
    }
    void Refused() const {
        Activate(button, false);
        Activate(warning, true);
        Activate(nextDay, false);
    }
    // Eligible: the button at the first showing of each calendar day.
    void Decide(bool eligible, const char* dayKey) const {
        if (!eligible) {
            Refused();
            return;
        }
        SocialViews::ForgetUnreadableDay(dayKey);
        // The callbacks capture a copy, so they do not depend on the caller's local DailyPanel.
        const DailyPanel self = *this;
        // Both callbacks offer the button. If NextDay runs neither, the panel keeps the Waiting
        // look that ShowFor set beforehand.
        Pelmora::DateTimeUtils::NextDay(dayKey, [self] { self.Offered(); }, [self] { self.Offered(); });
    }
};

std::string Trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

} // namespace

void V_FreeDailyBase::ShowFor(const char* dayKey, const std::function<void(const LeaderConfig&)>& picture,
                              const std::function<bool(const LeaderConfig&)>& eligible) {
    DailyPanel panel{ButtonGet, PanelWarning, PanelNextDay};
    panel.Waiting();
    const auto& top = V_MapTopPlayerManager::Top1Player;
    if (!top) {
        panel.Refused();
        return;
    }
    // The picture is loaded before the id check, so a player without a stored id still sees who
    // leads.
    picture(*top);
    if (CacheUtils::GetFbId().empty()) {
        panel.Refused();
        return;
    }
    panel.Decide(eligible(*top), dayKey);
}

void V_FreeDailyBase::OnClickGet() {
    SoundUtils::Click();
    // The button is switched off before the lives are granted.
    DailyPanel{ButtonGet, PanelWarning, PanelNextDay}.Waiting();
    SocialViews::GrantLives(Life);
}

void V_FreeTopPlayer::Show() {
    // Both ids are trimmed, so stray blanks around either one do not spoil the match.
    ShowFor(
        kDayKey, [this](const LeaderConfig& top) { SocialViews::LoadAvatar(*this, top.FbId, Avatar, nullptr); },
        [](const LeaderConfig& top) { return Trimmed(CacheUtils::GetFbId()) == Trimmed(top.FbId); });
}

void V_FreeTopCountry::Show() {
    ShowFor(
        kDayKey, [this](const LeaderConfig& top) { SocialViews::LoadFlag(Flag, top.CountryCode, true); },
        [](const LeaderConfig& top) { return CacheUtils::GetCountryCode() == top.CountryCode; });
}

// ------------------------------------------------------------------ popup

void V_PopupFree::OnStart() {
    // dynamic_cast gives null for empty slots and for the daily panels, so just the timed panels
    // are initialized. This happens at start, before the popup has to be opened.
    for (auto& panel : FreeitemList)
        if (auto* hour = dynamic_cast<V_FreeItemHour*>(panel.Get())) hour->Init();
}

void V_PopupFree::Show() {
    if (PopupBase) PopupBase->Show();
    for (auto& panel : FreeitemList)
        if (panel) panel->Show();
}

void V_PopupFree::OnClickExit() {
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}
