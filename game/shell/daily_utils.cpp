/*
 * Keeps the progress of the daily gift in the player settings, one key for the day and one for
 * each claim.
 */
#include "game/shell/daily_utils.hpp"

#include <string>

#include "host/core/engine.hpp"
#include "host/storage/player_settings.hpp"

namespace {
Host::PlayerSettings& Store() { return Host::Engine::Get().Service<Host::PlayerSettings>(); }
} // namespace

int DailyUtils::GetIndexReward() { return Store().GetInt(kIndex); }

void DailyUtils::SetIndexReward() {
    int next = GetIndexReward() + 1;
    // From 3 the index just becomes 4; from 7 it would become 8, so re_day_1 to re_day_7 are
    // deleted and 1 is stored.
    if (next > kDays) {
        for (int d = 1; d <= kDays; ++d) Store().DeleteKey(kDayPrefix + std::to_string(d));
        next = 1;
    }
    Store().SetInt(kIndex, next);
}

void DailyUtils::SetDayRecieve(int day) { Store().SetInt(kDayPrefix + std::to_string(day), 1); }

bool DailyUtils::IsRecieve(int day) { return Store().GetInt(kDayPrefix + std::to_string(day)) == 1; }
