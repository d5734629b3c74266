#pragma once
#include <string_view>

// A debug log that stays silent unless switched on.
class LogUtils {
public:
    static inline bool ENABLE = false;
    static void d(std::string_view message);
    static void e(std::string_view message);
};

namespace Pelmora {

// Messages passed to the log while DEBUG is set (it is at start).
class D {
public:
    static inline bool DEBUG = true;
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

} // namespace Pelmora
