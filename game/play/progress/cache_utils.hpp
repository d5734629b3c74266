#pragma once
#include <string>

// The player's data in the stored settings: country code, social-network id and name,
// seconds of play over won levels, and the first-run flag shared with GameSharedPref.
class CacheUtils {
public:
    static constexpr const char* kCountryCode = "c_code";
    static constexpr const char* kFbId = "fbid";
    static constexpr const char* kUserName = "db_username";
    static constexpr const char* kTime = "time";

    static void SetCountryCode(const std::string& code);
    static std::string GetCountryCode();
    static void SaveFbId(const std::string& id);
    static std::string GetFbId();
    static void SaveUserName(const std::string& name);
    static std::string GetUserName();
    // Adds `seconds` to the stored play time; a value that is not finite is ignored, so it
    // cannot spoil the sum.
    static void SetTime(float seconds);
    static float GetTime();
    static bool IsFirst();
    static void SetFirst();
};

namespace Pelmora {

// The social id, user name and country code again, on the same keys.
class UserInfoUtils {
public:
    static void SetCountryCode(const std::string& code) { CacheUtils::SetCountryCode(code); }
    static std::string GetCountryCode() { return CacheUtils::GetCountryCode(); }
    static void SaveFbId(const std::string& id) { CacheUtils::SaveFbId(id); }
    static std::string GetFbId() { return CacheUtils::GetFbId(); }
    static void SaveUserName(const std::string& name) { CacheUtils::SaveUserName(name); }
    static std::string GetUserName() { return CacheUtils::GetUserName(); }
};

} // namespace Pelmora
