/*
 * Drives Kinetra::EngraInput through the host's input service and checks what it answers. The
 * tests queue key or axis events, step the scene so that the events take effect, and then read the
 * component; events queued before one step all count as the same frame. The fixture gives each
 * test its own scene and component, so a key held in one test is not held in the next. The last
 * test leaves the devices alone and runs a table of calls that the class refuses, matching each
 * with its idle answer and its log line.
 */
#include "framework/input/engra_input.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/input/standard_input_data.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace {

using Kinetra::ButtonState;
using Key = Host::KeyCode;

// The members are initialised in the order they are declared, and the two references point into
// the scene, so the scene has to stay first.
class NamedInput : public ::testing::Test {
protected:
    Host::TestScene scene;
    Host::Input& devices = scene.GetEngine().Service<Host::Input>();
    Kinetra::EngraInput& input = scene.Create("Input").AddComponent<Kinetra::EngraInput>();
};

TEST_F(NamedInput, ButtonsReadTheNamedButtonsWithReleaseTestedFirst) {
    std::vector<ButtonState> jump;
    std::vector<bool> any;
    // Steps first and samples afterwards, so entry n of both vectors is the state at the end of
    // frame n.
    auto frame = [&] {
        scene.Step();
        jump.push_back(input.JumpButton());
        any.push_back(input.AnyKey());
    };
    devices.QueueKey(Key::Space, true); // "Jump"
    frame();
    frame();
    devices.QueueKey(Key::Space, false);
    frame();
    frame();
    devices.QueueKey(Key::Space, true); // down and up inside one frame: reads as released
    devices.QueueKey(Key::Space, false);
    frame();
    // One entry for each call of frame(): press gives DOWN, no event gives HELD, release gives UP,
    // no event gives NONE, and the tap gives UP because the release is tested before the press.
    EXPECT_EQ(jump, (std::vector<ButtonState>{ButtonState::DOWN, ButtonState::HELD, ButtonState::UP,
                                              ButtonState::NONE, ButtonState::UP}));
    // The last entry is false although a press was queued: by the end of that frame the key is up
    // again.
    EXPECT_EQ(any, (std::vector<bool>{true, true, false, false, false})); // while held, not only on the press

    devices.QueueKey(Key::P, true);
    devices.QueueKey(Key::LeftControl, true);
    scene.Step();
    EXPECT_EQ(input.PauseButton(), ButtonState::DOWN);
    EXPECT_EQ(input.RunButton(), ButtonState::DOWN); // "Fire1"
}

TEST_F(NamedInput, ActionButtonsByIndex) {
    // Asked before the test has assigned names and before a frame has run; the answer is NONE.
    EXPECT_EQ(input.ActionButton(), ButtonState::NONE);
    input.actionButtons = {"Fire2", "Fire3"};
    // Left Alt works the button named "Fire2", which is index 0 in the list above, so index 1
    // stays at NONE.
    devices.QueueKey(Key::LeftAlt, true);
    scene.Step();
    EXPECT_EQ(input.ActionButton(), ButtonState::DOWN);
    EXPECT_EQ(input.GetActionButtonState(0), ButtonState::DOWN);
    EXPECT_EQ(input.GetActionButtonState(1), ButtonState::NONE);
    // The list has two names, so 2 is just past the end and -1 just before the start; both answer
    // NONE instead of reaching outside the list.
    EXPECT_EQ(input.GetActionButtonState(2), ButtonState::NONE);
    EXPECT_EQ(input.GetActionButtonState(-1), ButtonState::NONE);
}

TEST_F(NamedInput, AxesAreSmoothedButTheirDigitalValueHasNoDeadZone) {
    devices.QueueKey(Key::RightArrow, true);
    scene.Step();
    EXPECT_GT(input.HorizontalAxis(), 0); // ramping up
    EXPECT_LT(input.HorizontalAxis(), 1);
    // The analog value is still somewhere between 0 and 1 in this frame, yet the digital value is
    // already 1: no threshold has to be passed first.
    EXPECT_EQ(input.HorizontalAxisDigital(), 1);
    devices.QueueKey(Key::RightArrow, false);
    devices.QueueAxis(1, 2, -0.6f); // the stick's down is negative; "Vertical" has up positive
    scene.Step();
    EXPECT_EQ(input.VerticalAxisDigital(), 1);
    // The stick value arrives whole after one step, -0.6 turned into 0.6, while the arrow key
    // above was still ramping.
    EXPECT_FLOAT_EQ(input.VerticalAxis(), 0.6f);
}

TEST_F(NamedInput, UnsupportedCallsLogAndAnswerNothing) {
    // A row's function both makes the call and judges its answer, which lets calls with different
    // return types share one table.
    struct Case {
        const char* text;
        Host::LogLevel level;
        std::function<bool(Kinetra::EngraInput&)> idle; // true when the call answered 0, NONE, None or false
    };
    constexpr auto kAxisStates = "EngraInput does not support button states on an axis";
    constexpr auto kAlt = "EngraInput does not support the alternate axis.";
    constexpr auto kConfig = "EngraInput does not allow for in game control configuration.";
    using E = Kinetra::EngraInput;
    const Case cases[] = {
        {kAxisStates, Host::LogLevel::Warning,
         [](E& i) { return i.HorizontalAxisState() == ButtonState::NONE; }},
        {kAxisStates, Host::LogLevel::Warning,
         [](E& i) { return i.VerticalAxisState() == ButtonState::NONE; }},
        {kAlt, Host::LogLevel::Error, [](E& i) { return i.AltHorizontalAxis() == 0; }},
        {kAlt, Host::LogLevel::Error, [](E& i) { return i.AltHorizontalAxisDigital() == 0; }},
        {kAlt, Host::LogLevel::Error, [](E& i) { return i.AltHorizontalAxisState() == ButtonState::NONE; }},
        {kAlt, Host::LogLevel::Error, [](E& i) { return i.AltVerticalAxis() == 0; }},
        {kAlt, Host::LogLevel::Error, [](E& i) { return i.AltVerticalAxisDigital() == 0; }},
        {kAlt, Host::LogLevel::Error, [](E& i) { return i.AltVerticalAxisState() == ButtonState::NONE; }},
        {kConfig, Host::LogLevel::Error,
         [](E& i) { return !i.SetAxis(KeyType::HORIZONTAL_AXIS, "Horizontal", true); }},
        {kConfig, Host::LogLevel::Error, [](E& i) { return !i.SetKey(KeyType::JUMP, Key::Q); }},
        {kConfig, Host::LogLevel::Error, [](E& i) { return !i.SetKey(KeyType::ACTION, Key::Q, 0); }},
        {kConfig, Host::LogLevel::Error, [](E& i) { return i.GetKeyForType(KeyType::JUMP, 0) == Key::None; }},
        {kConfig, Host::LogLevel::Error,
         [](E& i) { return i.GetAxisForType(KeyType::HORIZONTAL_AXIS).empty(); }},
        {kConfig, Host::LogLevel::Error, [](E& i) { return !i.SaveInputData(); }},
        {kConfig, Host::LogLevel::Error, [](E& i) { return !i.LoadInputData("Player1"); }},
        {kConfig, Host::LogLevel::Error,
         [](E& i) {
             // This overload returns nothing to judge, so the row reports true and the log checks
             // below carry the test.
             i.LoadInputData(Kinetra::StandardInputData{});
             return true;
         }},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        // Opened anew in each round, so the line counted below can only come from this call.
        Host::LogCapture log;
        EXPECT_TRUE(cases[n].idle(input)) << "case " << n;
        EXPECT_TRUE(log.Contains(cases[n].level, cases[n].text)) << "case " << n;
        // Exactly one line: a refusal that logged twice, or that also went through another refused
        // call, would fail here.
        EXPECT_EQ(log.Lines().size(), 1u) << "case " << n;
    }
    // After all the refused calls, the record loaded above included, the button name is still the
    // one the component started with.
    EXPECT_EQ(input.jumpButtonName, "Jump");
}

} // namespace
