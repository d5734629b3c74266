/*
 * Gives the shell calls a default that just logs, and Current picks the registered object or,
 * without one, a shared default.
 */
#include "game/play/foundation/shell_calls.hpp"

#include "host/core/log.hpp"

namespace Game {

void ShellCalls::ShowSaveLifePopup() { Host::Log::Info("ShellCalls: ShowSaveLifePopup"); }
void ShellCalls::ShowWinPopup() { Host::Log::Info("ShellCalls: ShowWinPopup"); }
void ShellCalls::ShowBanner(const std::string& action) { Host::Log::Info("ShellCalls: ShowBanner '" + action + "'"); }
void ShellCalls::ShowInter(const std::string& action) { Host::Log::Info("ShellCalls: ShowInter '" + action + "'"); }

ShellCalls& ShellCalls::Current() {
    // Built once on the first call, so the returned reference stays valid between calls.
    static ShellCalls standIn;
    return current_ ? *current_ : standIn;
}

} // namespace Game
