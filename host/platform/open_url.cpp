#include "host/platform/open_url.hpp"

#include <SDL.h>

#include <cctype>
#include <string>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/render/renderer.hpp"

namespace Host {
namespace {

// "https://" followed by a host, and nothing a command line or a terminal could misread.
bool IsHttpsAddress(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    const char first = url[kScheme.size()];
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || c == '\\' || c == '"' || c == '\'' || c == '`' || c == '<' || c == '>') return false;
    }
    return true;
}

bool HasWindow() {
    Engine* e = Engine::Current();
    Renderer* r = e ? e->FindService<Renderer>() : nullptr;
    return r && r->HasWindow();
}

} // namespace

bool OpenURL(std::string_view url) {
    if (!IsHttpsAddress(url)) {
        Log::Warning("Open URL refused: only https addresses are opened");
        return false;
    }
    const std::string address(url);
    if (!HasWindow()) {
        Log::Info("Open URL: " + address);
        return true;
    }
    // SDL starts the desktop's opener (xdg-open and the like) with the address as one argument.
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning(std::string("Open URL failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace Host
