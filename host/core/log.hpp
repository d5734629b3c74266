#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

enum class LogLevel { Error, Warning, Info, Debug };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Process-wide log with four channels. Lines go to stderr (debug only when switched on)
// and to every active capture, so tests can assert on the exact texts.
class Log {
public:
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Write(LogLevel level, std::string_view text);

    static void EchoToStderr(bool on);
    static void EchoDebug(bool on);
};

// Collects every line written while it lives (nested captures each see every line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

const char* LogLevelName(LogLevel level);

} // namespace Host
