/*
 * Passes messages to the host log behind two independent switches, ENABLE for LogUtils and DEBUG
 * for D, read at each call so a change takes effect at once.
 */
#include "game/play/util/log_utils.hpp"

#include "host/core/log.hpp"

void LogUtils::d(std::string_view message) {
    if (ENABLE) Host::Log::Info(message);
}

void LogUtils::e(std::string_view message) {
    if (ENABLE) Host::Log::Error(message);
}

namespace Pelmora {

void D::Log(std::string_view message) {
    if (DEBUG) Host::Log::Info(message);
}

void D::LogWarning(std::string_view message) {
    if (DEBUG) Host::Log::Warning(message);
}

void D::LogError(std::string_view message) {
    if (DEBUG) Host::Log::Error(message);
}

} // namespace Pelmora
