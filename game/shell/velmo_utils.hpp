#pragma once
#include <string>

namespace VelmoGame {

// The bridge to the maker's Android plug-in. The game calls none of these; on the desktop there
// is no plug-in, so each answers as an app that knows nothing of itself (0, empty, not
// installed) and the opening calls do nothing.
class Utils {
public:
    static inline const std::string activityClass = "com.google.android.gms.internial.Utils";
    static inline const std::string plusClass = "com.google.android.gms.internial.Plus";
    // Base address of the maker's REST server for the relative HTTP forms; https only. None is
    // shipped, so those forms fail at once.
    static inline std::string BASE_URL;

    static int Version();
    static std::string PackageName();
    static bool Installed(const std::string& packageName);
    static std::string GameName();
    static void OpenMarket(const std::string& packageName);
    static void Lauch(const std::string& packageName);
    static void Plus(const std::string& packageName);
    static int DeviceType();
};

} // namespace VelmoGame

// Constants of the maker's SDK; no code reads them.
struct VelmoConstant {
    static constexpr int ADMOB = 0;
    static constexpr int STARTAPP = 1;
    static constexpr int FACEBOOK = 2;
    static constexpr int ARCUS = 3;

    static constexpr int UNKNOW = -1;
    static constexpr int EDITOR = 0;
    static constexpr int ANDROID = 1;
    static constexpr int IPHONE = 2;
    static constexpr int WINDOWPHONE = 3;
};
