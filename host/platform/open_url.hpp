#pragma once
#include <string_view>

namespace Host {

// Opens an https address in the system's browser or store app (never through a shell). Any
// other address, or one with spaces or control characters, is refused with a warning. With no
// window (headless runs, tests) nothing is opened and the address is logged instead:
// "Open URL: <address>". True when the address was handed on (or logged).
bool OpenURL(std::string_view url);

} // namespace Host
