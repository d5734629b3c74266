// Runs of the program in a real window on a virtual display (xvfb-run), for the test programs
// that start torvik.
#pragma once
#include <cstdlib>
#include <string>

namespace VirtualDisplay {

inline bool Available() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The start of a shell command that runs the program after it in a 1280x720 window, stopped
// after `seconds`. The program inherits the sanitizer options, with tests/lsan.supp for what the
// system libraries keep to the end, so its leaks are checked as in any other run.
inline std::string Command(int seconds) {
    std::string env = "env -u WAYLAND_DISPLAY ";
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL driver is unloaded when SDL closes the display, before the leak check at exit;
    // what it kept then has no library left to be named (and suppressed) by. SDL draws without GL.
    env += "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ";
#endif
    return env + "timeout " + std::to_string(seconds) + " xvfb-run -a -s '-screen 0 1280x720x24' ";
}

} // namespace VirtualDisplay
