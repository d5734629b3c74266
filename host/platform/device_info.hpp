#pragma once
#include <optional>
#include <string>

#include "host/core/engine.hpp"

namespace Host {

// The kind of device the game runs on.
enum class DeviceType { Unknown, Handheld, Console, Desktop };

// The operating system the game was built for and runs on.
enum class RuntimePlatform { Unknown, LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// What tests and headless runs pretend to run on. An unset value is read from the system.
struct DeviceFacts {
    std::optional<DeviceType> type;
    std::optional<RuntimePlatform> platform;
    std::optional<std::string> model;
    // Screen size in pixels; 0 reads the render target's.
    int screenWidth = 0;
    int screenHeight = 0;
};

// The device as the game sees it: its kind, platform, model name and screen. The platform comes
// from SDL, the model from the system's product name where it has one (empty otherwise).
class DeviceInfo final : public Subsystem {
public:
    // A handheld whose screen's long side is less than this many times its short side is a
    // tablet: phones are 16:9 or longer, tablets 4:3 to 16:10.
    static constexpr float kTabletAspectBelow = 1.7f;

    explicit DeviceInfo(Engine&) {}
    DeviceInfo() = default;

    DeviceType Type() const;
    RuntimePlatform Platform() const;
    const std::string& Model() const;
    int ScreenWidth() const;
    int ScreenHeight() const;
    // A large touch screen: a handheld with a tablet's screen shape.
    bool IsTablet() const;

    void Inject(DeviceFacts facts) { injected_ = std::move(facts); }
    void UseSystem() { injected_ = {}; }

    static RuntimePlatform SystemPlatform();
    static DeviceType TypeOf(RuntimePlatform platform);
    static std::string SystemModel();

private:
    DeviceFacts injected_;
    mutable std::optional<std::string> systemModel_; // read once
};

} // namespace Host
