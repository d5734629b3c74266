/*
 * Gives the game's view of its device, taking an injected fact where one is set and otherwise the
 * system's answer. The kind is derived from the platform, so injecting only a platform also
 * changes the kind and, through it, the tablet answer. The system's model name is kept after its
 * first reading; the other answers are worked out again on each call.
 */
#include "host/platform/device_info.hpp"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <string_view>

#include "host/render/camera.hpp"

namespace Host {

RuntimePlatform DeviceInfo::SystemPlatform() {
    const std::string_view name = SDL_GetPlatform();
    if (name == "Linux") return RuntimePlatform::LinuxPlayer;
    if (name == "Windows") return RuntimePlatform::WindowsPlayer;
    if (name == "Mac OS X") return RuntimePlatform::OSXPlayer;
    if (name == "Android") return RuntimePlatform::Android;
    if (name == "iOS") return RuntimePlatform::IPhonePlayer;
    return RuntimePlatform::Unknown;
}

DeviceType DeviceInfo::TypeOf(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Android:
    case RuntimePlatform::IPhonePlayer: return DeviceType::Handheld;
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::OSXPlayer: return DeviceType::Desktop;
    case RuntimePlatform::Unknown: break;
    }
    return DeviceType::Unknown;
}

std::string DeviceInfo::SystemModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (!in || !std::getline(in, model)) return {};
    while (!model.empty() && (model.back() == ' ' || model.back() == '\r')) model.pop_back();
    return model;
}

DeviceType DeviceInfo::Type() const { return injected_.type ? *injected_.type : TypeOf(Platform()); }

RuntimePlatform DeviceInfo::Platform() const { return injected_.platform ? *injected_.platform : SystemPlatform(); }

const std::string& DeviceInfo::Model() const {
    if (injected_.model) return *injected_.model;
    // An empty name is kept as well, because the optional then holds a value, so a system without
    // the file is not asked again.
    if (!systemModel_) systemModel_ = SystemModel();
    return *systemModel_;
}

int DeviceInfo::ScreenWidth() const { return injected_.screenWidth > 0 ? injected_.screenWidth : Screen::Width(); }

int DeviceInfo::ScreenHeight() const { return injected_.screenHeight > 0 ? injected_.screenHeight : Screen::Height(); }

bool DeviceInfo::IsTablet() const {
    if (Type() != DeviceType::Handheld) return false;
    const float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
    const float shortSide = std::min(w, h);
    // Comparing long to short side makes the answer independent of rotation: 2048 x 1536 gives
    // 1.33, a tablet, and 1920 x 1080 gives 1.78, not one. A zero size is ruled out before the
    // division.
    return shortSide > 0 && std::max(w, h) / shortSide < kTabletAspectBelow;
}

} // namespace Host
