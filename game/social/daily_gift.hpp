#pragma once
// The map's seven-day gift and the free-lives popup with its panels.
#include <functional>
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "game/shell/daily_utils.hpp"
#include "game/shell/popup_base.hpp"
#include "game/social/leader_store.hpp"
#include "host/core/event.hpp"
#include "host/core/game_object.hpp"
#include "host/core/routine.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_texture.hpp"

// One day of the gift: claimable once it is unlocked, ticked once claimed.
class V_DailyItem : public Pelmora::MonoBase {
public:
    Host::Ref<Host::UILabel> TxtDay;
    Host::Ref<Host::GameObject> ButtonGet;
    Host::Ref<Host::GameObject> TickIcon;
    Daily _daily;

    void Config(const Daily& daily);
    void OnClickGet();
};

// Each calendar day on which the map starts unlocks the next day of the cycle.
class V_PopupDailyGift : public Pelmora::SingletonGame<V_PopupDailyGift> {
public:
    static constexpr const char* kDayKey = "DailyReward";

    Host::Ref<::PopupBase> PopupBase;
    std::vector<Host::Ref<V_DailyItem>> DailyItemList;

    void Show();
    void OnClickExit();

protected:
    void OnStart() override;
};

class V_FreeBase : public Pelmora::MonoBase {
public:
    virtual void Show() = 0;
};

// Lives every `TimeReward` seconds: a free claim (Type 0) or a rewarded video with ad id `Id`
// (Type 1). Its timer is stored under `Key`.
class V_FreeItemHour : public V_FreeBase {
public:
    int Id = 0;
    std::string Key;
    int TimeReward = 3600;
    int Life = 1;
    int Type = 0;
    Host::Ref<Host::UILabel> TxtTime;
    Host::Ref<Host::GameObject> ButtonGet;
    Host::Ref<Host::UILabel> TxtButtonGet;
    bool _isRecieve = false;

    void Init();
    void Show() override;
    void OnClickGet();
    void GetLife();
    void ResetReward();

protected:
    void OnUpdate() override;

private:
    Host::Routine Countdown();
    void RestartCountdown();
    Host::RoutineHandle countdown_;
    bool counting_ = false;
    Host::Connection rewarded_;
};

// A panel of one life a day for the players the top player of the map's ranking qualifies: its
// button is offered at the first showing of each calendar day to an eligible, signed-in player.
class V_FreeDailyBase : public V_FreeBase {
public:
    Host::Ref<Host::GameObject> ButtonGet;
    Host::Ref<Host::GameObject> PanelWarning;
    Host::Ref<Host::GameObject> PanelNextDay;
    int Life = 1;

    void OnClickGet();

protected:
    // `picture` shows the top player's avatar or flag; `eligible` compares the player with them.
    void ShowFor(const char* dayKey, const std::function<void(const LeaderConfig&)>& picture,
                 const std::function<bool(const LeaderConfig&)>& eligible);
};

// For the player who tops the ranking.
class V_FreeTopPlayer : public V_FreeDailyBase {
public:
    static constexpr const char* kDayKey = "player_top";
    Host::Ref<Host::UITexture> Avatar;
    void Show() override;
};

// For the players of the top player's country.
class V_FreeTopCountry : public V_FreeDailyBase {
public:
    static constexpr const char* kDayKey = "time_top_country";
    Host::Ref<Host::UITexture> Flag;
    void Show() override;
};

class V_PopupFree : public Pelmora::SingletonGame<V_PopupFree> {
public:
    Host::Ref<::PopupBase> PopupBase;
    std::vector<Host::Ref<V_FreeBase>> FreeitemList;

    void Show();
    void OnClickExit();

protected:
    void OnStart() override;
};
