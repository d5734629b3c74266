/*
 * Checks which text a UIShowButton writes into the label on its object, and how an overlay shows
 * and hides a panel of such labels. The first two tests are tables: each row builds a fresh scene,
 * prepares the inputs, adds a label and steps once, so the component finds its input and fills in
 * the text during that step. The overlay tests use a fixture with one input and two labels under a
 * panel, and drive it either by key events queued on the engine's input service or by calling Show
 * and Hide directly.
 */
#include "framework/input/ui_show_button.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/input/disabled_input.hpp"
#include "framework/input/engra_input.hpp"
#include "framework/input/standard_input.hpp"
#include "framework/input/ui_input_overlay.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"
#include "host/ui/ui_label.hpp"

namespace {

using Kinetra::StandardInput;
using Kinetra::UIShowButton;
using Key = Host::KeyCode;

// The fields are assigned after the component is added, so the text reflects them only after a
// later refresh, such as the next Step.
UIShowButton& MakeLabel(Host::TestScene& scene, KeyType type, int actionButton = 0,
                        Host::Transform* parent = nullptr) {
    auto& o = scene.Create("Label", parent);
    o.AddComponent<Host::UILabel>();
    auto& b = o.AddComponent<UIShowButton>();
    b.keyType = type;
    b.actionButton = actionButton;
    return b;
}

std::string TextOf(const UIShowButton& b) {
    return b.GetComponent<Host::UILabel>()->text;
}

TEST(KeyLabels, ALabelShowsTheKeyNameOrTheAxisBoundToItsControl) {
    struct Case {
        KeyType type;
        int actionButton;
        std::function<void(StandardInput&)> setup;
        std::string text;
    };
    auto none = [](StandardInput&) {};
    const Case cases[] = {
        {KeyType::JUMP, 0, none, "Z"},
        {KeyType::LEFT, 0, none, "LeftArrow"},
        {KeyType::RUN, 0, [](StandardInput& i) { i.SetKey(KeyType::JUMP, Key::X); }, "None"}, // taken by jump
        {KeyType::ACTION, 1,
         [](StandardInput& i) {
             // The button number indexes this list from zero, so 1 gives Space. The next row asks
             // for index 2 of a one-entry list and gets "None".
             i.actionButtons = {Key::A, Key::Space};
         },
         "Space"},
        {KeyType::ACTION, 2, [](StandardInput& i) { i.actionButtons = {Key::A}; }, "None"},
        {KeyType::HORIZONTAL_AXIS, 0, none, "Joystick1Axis1"},
        {KeyType::VERTICAL_AXIS, 0, [](StandardInput& i) { i.enableController = false; }, ""},
        {KeyType::ALT_VERTICAL_AXIS, 0, none, "None"},
    };
    for (const auto& c : cases) {
        Host::TestScene scene;
        auto& input = scene.Create("Input").AddComponent<StandardInput>();
        // Runs before the label exists, so the label's first lookup already sees the final
        // bindings.
        c.setup(input);
        auto& label = MakeLabel(scene, c.type, c.actionButton); // finds the input itself
        scene.Step();
        EXPECT_EQ(label.input.Get(), &input);
        EXPECT_EQ(TextOf(label), c.text) << static_cast<int>(c.type);
    }
}

TEST(KeyLabels, TheInputSearchPrefersAKeyboardInputAndSkipsADisabledOne) {
    enum Kind { Disabled, Named, Keyboard };
    struct Case {
        std::vector<Kind> inputs; // in creation order
        int chosen;               // index into inputs, -1 for none
    };
    const Case cases[] = {
        {{Named}, 0},           {{Disabled}, -1},       {{Named, Keyboard}, 1},
        {{Disabled, Named}, 1}, {{Named, Disabled}, 0}, {{}, -1},
    };
    for (const auto& c : cases) {
        Host::TestScene scene;
        // Gets one pointer for each entry of c.inputs in the same order, so chosen can index
        // either list.
        std::vector<Kinetra::Input*> made;
        for (Kind k : c.inputs) {
            auto& o = scene.Create("Input");
            if (k == Disabled) made.push_back(&o.AddComponent<Kinetra::DisabledInput>());
            if (k == Named) made.push_back(&o.AddComponent<Kinetra::EngraInput>());
            if (k == Keyboard) made.push_back(&o.AddComponent<StandardInput>());
        }
        auto& label = MakeLabel(scene, KeyType::HORIZONTAL_AXIS);
        Host::LogCapture log;
        scene.Step();
        // The sign is tested before the cast, because -1 as size_t would be a huge index.
        EXPECT_EQ(label.input.Get(), c.chosen < 0 ? nullptr : made[static_cast<size_t>(c.chosen)])
            << "case of " << c.inputs.size() << " inputs";
        EXPECT_EQ(log.Contains(Host::LogLevel::Warning, "UIShowButton was unable to find an input"),
                  c.chosen < 0);
    }
}

// Members are built in declaration order: scene has to come first, and panel before the labels
// parented to it.
class InputOverlay : public ::testing::Test {
protected:
    Host::TestScene scene;
    Host::Input& devices = scene.GetEngine().Service<Host::Input>();
    StandardInput& input = scene.Create("Input").AddComponent<StandardInput>();
    Host::GameObject& panel = scene.Create("Panel");
    UIShowButton& jumpLabel = MakeLabel(scene, KeyType::JUMP, 0, &panel.Transform());
    UIShowButton& runLabel = MakeLabel(scene, KeyType::RUN, 0, &panel.Transform());
    Kinetra::UIInputOverlay& overlay = scene.Create("Overlay").AddComponent<Kinetra::UIInputOverlay>();

    void SetUp() override {
        overlay.visibleContent = &panel;
        panel.SetActive(false);
    }
    // Press and release each get their own step, so the key is up again afterwards and a second
    // call counts as a new press.
    void Tab() {
        devices.QueueKey(Key::Tab, true);
        scene.Step();
        devices.QueueKey(Key::Tab, false);
        scene.Step();
    }
};

TEST_F(InputOverlay, TabShowsThePanelWithFreshLabelsAndHidesItAgain) {
    scene.Step();
    input.SetKey(KeyType::JUMP, Key::X); // takes X from run
    Tab();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(TextOf(jumpLabel), "X");
    EXPECT_EQ(TextOf(runLabel), "None");
    Tab();
    EXPECT_FALSE(panel.ActiveSelf());

    // The panel is already hidden here, so a Tab that still worked would show up as an active
    // panel.
    overlay.useTabKey = false;
    Tab();
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(InputOverlay, ShowHandsEveryLabelTheGivenInput) {
    auto& other = scene.Create("Other").AddComponent<StandardInput>();
    other.jump = Key::J;
    // No step follows, so the labels must take the input and rewrite their text within this call.
    overlay.Show(&other);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(jumpLabel.input.Get(), &other);
    EXPECT_EQ(runLabel.input.Get(), &other);
    EXPECT_EQ(TextOf(jumpLabel), "J");
    overlay.Hide();
    EXPECT_FALSE(panel.ActiveSelf());
}

} // namespace
