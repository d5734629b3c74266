// On-screen controls switched on, off and resized by the device the game runs on.
#include <gtest/gtest.h>

#include <string>

#include "framework/input/multi_platform_enabler.hpp"
#include "framework/input/multi_platform_scaler.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace {

using Kinetra::MultiPlatformEnablerCondition;
using Kinetra::MultiPlatformEnablerType;

enum class Device { Desktop, Phone, Tablet };

Host::DeviceFacts FactsOf(Device d) {
    switch (d) {
    case Device::Desktop: return {Host::DeviceType::Desktop, Host::RuntimePlatform::LinuxPlayer, "Workstation", 1280, 720};
    // Phone and tablet share their device type and platform, so only the model name and the screen
    // size tell them apart.
    case Device::Phone: return {Host::DeviceType::Handheld, Host::RuntimePlatform::Android, "Pixel 7", 2400, 1080};
    case Device::Tablet: return {Host::DeviceType::Handheld, Host::RuntimePlatform::Android, "SM-X700", 2560, 1600};
    }
    return {};
}

const char* NameOf(Device d) { return d == Device::Desktop ? "desktop" : d == Device::Phone ? "phone" : "tablet"; }

// The device facts are injected in the constructor, so they are in place before a test creates a
// component that asks for them.
struct Rig {
    Host::TestScene scene;
    explicit Rig(Device d) { scene.GetEngine().Service<Host::DeviceInfo>().Inject(FactsOf(d)); }
    // The tests pass the state opposite to the one a match would set, so an object that was never
    // touched can be told from one that was switched.
    Host::GameObject& Target(const char* name, bool active) {
        auto& o = scene.GetEngine().CreateObject(name);
        o.SetActive(active);
        return o;
    }
};

MultiPlatformEnablerCondition OnTablet(Host::GameObject& target) {
    MultiPlatformEnablerCondition c;
    // The large screen is the only thing asked for; what kind of device it is stays open.
    c.largeScreen = true;
    c.target = &target;
    return c;
}
MultiPlatformEnablerCondition OnKind(Host::DeviceType kind, Host::GameObject& target) {
    MultiPlatformEnablerCondition c;
    // The flag goes with the value below: it tells the condition to compare the device type.
    c.useDeviceType = true;
    c.deviceType = kind;
    c.target = &target;
    return c;
}

TEST(MultiPlatformEnabler, TheFirstMatchingControlsAreSwitchedOnWhenTheSceneLoads) {
    // Tablet first: a tablet is a handheld too, and only the first match counts.
    struct Case {
        Device device;
        bool tablet, phone, desktop;
    } cases[] = {
        {Device::Desktop, false, false, true},
        {Device::Phone, false, true, false},
        {Device::Tablet, true, false, false},
    };
    for (const Case& c : cases) {
        Rig rig(c.device);
        auto& e = rig.scene.GetEngine();
        // Creation hooks wait for the end of the batch. Without it the enabler would come to life
        // before its type and conditions are set.
        e.BeginBatch();
        auto& tablet = rig.Target("TabletControls", false);
        auto& phone = rig.Target("PhoneControls", false);
        auto& desktop = rig.Target("KeyboardHint", false);
        auto& enabler = e.CreateObject("Enabler").AddComponent<Kinetra::MultiPlatformEnabler>();
        enabler.enablerType = MultiPlatformEnablerType::ENABLE_FIRST_MATCH;
        // A tablet fits the first two conditions. With the handheld condition in front it would be
        // given the phone controls.
        enabler.conditions = {OnTablet(tablet), OnKind(Host::DeviceType::Handheld, phone),
                              OnKind(Host::DeviceType::Desktop, desktop)};
        e.EndBatch();
        // No frame is stepped after the batch, so the switching has to be done by the time loading
        // ends.
        EXPECT_EQ(tablet.ActiveSelf(), c.tablet) << NameOf(c.device);
        EXPECT_EQ(phone.ActiveSelf(), c.phone) << NameOf(c.device);
        EXPECT_EQ(desktop.ActiveSelf(), c.desktop) << NameOf(c.device);
    }
}

TEST(MultiPlatformEnabler, EveryMatchIsSwitchedOffByPlatformAndModel) {
    struct Case {
        Device device;
        // The phone meets both conditions and loses both objects. The tablet runs Android but its
        // model is not a Pixel, so it loses only the first, and the desktop loses none.
        bool byPlatform, byModel; // still active afterwards
    } cases[] = {
        {Device::Desktop, true, true},
        {Device::Phone, false, false},
        {Device::Tablet, false, true},
    };
    for (const Case& c : cases) {
        Rig rig(c.device);
        auto& e = rig.scene.GetEngine();
        e.BeginBatch();
        auto& byPlatform = rig.Target("AndroidOnly", true);
        auto& byModel = rig.Target("PixelOnly", true);
        auto& enabler = e.CreateObject("Enabler").AddComponent<Kinetra::MultiPlatformEnabler>();
        enabler.enablerType = MultiPlatformEnablerType::DISABLE_ALL_MATCHES;
        MultiPlatformEnablerCondition android;
        android.usePlatform = true;
        android.platform = Host::RuntimePlatform::Android;
        android.target = &byPlatform;
        MultiPlatformEnablerCondition pixel;
        // Anchored at the start, with a blank and a digit to follow: "Pixel 7" fits, "SM-X700" and
        // "Workstation" do not.
        pixel.modelStringRegex = "^Pixel \\d";
        pixel.target = &byModel;
        // On the phone both conditions hold and both must act, unlike the mode above that stops at
        // the first match.
        enabler.conditions = {android, pixel};
        e.EndBatch();
        EXPECT_EQ(byPlatform.ActiveSelf(), c.byPlatform) << NameOf(c.device);
        EXPECT_EQ(byModel.ActiveSelf(), c.byModel) << NameOf(c.device);
    }
}

TEST(MultiPlatformEnabler, AModelPatternThatIsNoRegularExpressionMatchesNothing) {
    Rig rig(Device::Phone);
    // Opened before the batch ends, because the pattern is tried while the enabler is being
    // created.
    Host::LogCapture log;
    auto& e = rig.scene.GetEngine();
    e.BeginBatch();
    auto& target = rig.Target("Controls", false);
    auto& enabler = e.CreateObject("Enabler").AddComponent<Kinetra::MultiPlatformEnabler>();
    MultiPlatformEnablerCondition broken;
    // The parenthesis is never closed, so the pattern cannot be compiled. That has to end in a
    // warning and no match, not in an exception out of the batch.
    broken.modelStringRegex = "Pixel (";
    broken.target = &target;
    enabler.conditions = {broken};
    e.EndBatch();
    EXPECT_FALSE(target.ActiveSelf());
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "is not a regular expression"));
}

TEST(MultiPlatformScaler, MatchingControlsAreScaledOnce) {
    struct Case {
        Device device;
        // The controls start at 2 and the factor is multiplied in: 2 x 0.4 is 0.8 on the desktop
        // and 2 x 0.75 is 1.5 on the tablet. The phone matches neither scaler and stays at 2.
        float scale;
    } cases[] = {{Device::Desktop, 0.8f}, {Device::Phone, 2.0f}, {Device::Tablet, 1.5f}};
    for (const Case& c : cases) {
        Rig rig(c.device);
        auto& e = rig.scene.GetEngine();
        e.BeginBatch();
        auto& controls = rig.Target("Controls", true);
        controls.Transform().LocalScale({2, 2, 1});
        auto& tablets = e.CreateObject("TabletScaler").AddComponent<Kinetra::MultiPlatformScaler>();
        tablets.scalingFactor = {0.75f, 0.75f, 1};
        tablets.conditions = {OnTablet(controls)};
        auto& desktops = e.CreateObject("DesktopScaler").AddComponent<Kinetra::MultiPlatformScaler>();
        desktops.scalingFactor = {0.4f, 0.4f, 1};
        desktops.conditions = {OnKind(Host::DeviceType::Desktop, controls)};
        e.EndBatch();
        // Three further frames must change nothing. A tablet scaled a second time would show 1.125
        // instead of 1.5.
        rig.scene.Step(3);
        const Host::Vector3 s = controls.Transform().LocalScale();
        EXPECT_FLOAT_EQ(s.x, c.scale) << NameOf(c.device);
        EXPECT_FLOAT_EQ(s.y, c.scale) << NameOf(c.device);
        EXPECT_FLOAT_EQ(s.z, 1) << NameOf(c.device);
    }
}

} // namespace
