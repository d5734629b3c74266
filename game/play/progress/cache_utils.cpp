/*
 * Reads and writes the player's data directly in the settings store, one key per value. The text
 * setters replace what is stored, whereas SetTime adds to it. The first-run flag is passed on to
 * GameSharedPref, so there is only one such flag.
 */
#include "game/play/progress/cache_utils.hpp"

#include <cmath>

#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/foundation/prefs.hpp"

using Pelmora::Prefs;

void CacheUtils::SetCountryCode(const std::string& code) {
    Prefs().SetString(kCountryCode, code);
}
std::string CacheUtils::GetCountryCode() {
    return Prefs().GetString(kCountryCode);
}
void CacheUtils::SaveFbId(const std::string& id) {
    Prefs().SetString(kFbId, id);
}
std::string CacheUtils::GetFbId() {
    return Prefs().GetString(kFbId);
}
void CacheUtils::SaveUserName(const std::string& name) {
    Prefs().SetString(kUserName, name);
}
std::string CacheUtils::GetUserName() {
    return Prefs().GetString(kUserName);
}

void CacheUtils::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    auto& p = Prefs();
    float sum = p.GetFloat(kTime) + seconds;
    // Two finite floats can still add up to infinity; in that case the old total stays.
    if (std::isfinite(sum)) p.SetFloat(kTime, sum);
}
float CacheUtils::GetTime() {
    return Prefs().GetFloat(kTime);
}

bool CacheUtils::IsFirst() {
    return GameSharedPref::IsFirst();
}
void CacheUtils::SetFirst() {
    GameSharedPref::SetFirst();
}
