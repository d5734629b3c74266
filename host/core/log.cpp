/*
 * Sends each log line to stderr and to the live captures, all through one shared state. Captures
 * enter themselves in that state when constructed and leave it when destroyed. There is no
 * locking, so logging and captures belong on one thread.
 */
#include "host/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace Host {
namespace {
struct LogState {
    bool echo = true;
    bool echoDebug = false;
    std::vector<LogCapture*> captures;
};
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error: return "error";
    case LogLevel::Warning: return "warning";
    case LogLevel::Info: return "info";
    case LogLevel::Debug: return "debug";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // Debug lines need both switches on. The echo settings do not affect the captures below.
    if (s.echo && (level != LogLevel::Debug || s.echoDebug))
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    for (auto* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void Log::EchoToStderr(bool on) { State().echo = on; }
void Log::EchoDebug(bool on) { State().echoDebug = on; }

// The list holds this object's address, which is why captures cannot be copied.
LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

// Counts matching lines, not occurrences: "a" in the line "banana" counts once. An empty text
// matches every line.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

} // namespace Host
