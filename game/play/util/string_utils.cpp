/*
 * Formats seconds as clock text and derives a documents folder from a data path. The timers split
 * a 64-bit count by division and remainder and leave padding and sign to AppendPart.
 */
#include "game/play/util/string_utils.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/core/engine.hpp"

namespace {

// One part of a span with at least two digits; a negative part keeps its sign in front.
void AppendPart(std::string& out, int64_t part) {
    char buf[24];
    // The sign is written apart because a padded width would count it: -5 gives -05.
    std::snprintf(buf, sizeof buf, "%s%02lld", part < 0 ? "-" : "", static_cast<long long>(std::llabs(part)));
    out += buf;
}

} // namespace

std::string StringUtils::ConvertSecondToTimer(int seconds) {
    int64_t s = seconds;
    std::string out;
    // Whole days are dropped, so 90061 seconds give 01:01:01. Division truncates toward zero, so
    // each nonzero part of a negative span has its own sign: -3661 gives -01:-01:-01.
    AppendPart(out, s / 3600 % 24);
    out += ':';
    AppendPart(out, s / 60 % 60);
    out += ':';
    AppendPart(out, s % 60);
    return out;
}

std::string StringUtils::ConvertSecondToTimer1(int seconds) {
    int64_t s = seconds;
    std::string out;
    AppendPart(out, s / 60 % 60);
    out += ':';
    AppendPart(out, s % 60);
    return out;
}

std::string StringUtils::ConvertSecondToTimerDouble(double seconds) {
    // About 29,000 years: as far as a span reaches.
    constexpr double kMaxSeconds = 9.2e11;
    int64_t ms = 0;
    // Checked before rounding, since llround has no dependable result out of range; refused values
    // stay 0.
    if (std::isfinite(seconds) && std::fabs(seconds) <= kMaxSeconds)
        ms = static_cast<int64_t>(std::llround(seconds * 1000.0));
    // Rounding to milliseconds comes first, so 59.9996 becomes a full minute while 59.9 stays at
    // 59 seconds.
    int64_t s = ms / 1000;
    std::string out;
    AppendPart(out, s / 3600 % 24);
    out += "h:";
    AppendPart(out, s / 60 % 60);
    out += "m:";
    AppendPart(out, s % 60);
    out += 's';
    return out;
}

std::string StringUtils::DocumentsPathFor(std::string_view dataPath) {
    // Five characters go, then the last segment: /app/X.app/Data becomes /app/X.app, then /app,
    // giving /app/Documents. A shorter path gives /Documents.
    std::string_view cut = dataPath.size() < 5 ? std::string_view{} : dataPath.substr(0, dataPath.size() - 5);
    size_t slash = cut.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? std::string_view{} : cut.substr(0, slash);
    return std::string(folder) + "/Documents";
}

std::string StringUtils::GetiPhoneDocumentsPath() {
    Host::Engine* engine = Host::Engine::Current();
    return DocumentsPathFor(engine ? std::string_view(engine->Config().assetRoot) : std::string_view{});
}
