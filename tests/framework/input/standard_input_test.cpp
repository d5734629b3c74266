#include "framework/input/standard_input.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/input/disabled_input.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/trigger_as_button_input.hpp"
#include "host/core/data_value.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"
#include "support/character_fixture.hpp"

namespace fs = std::filesystem;

namespace {

using Kinetra::ButtonState;
using Kinetra::StandardInput;
using Kinetra::TimeManager;
using Key = Host::KeyCode;

// Reads one input in the per-frame pass and again in the late pass, as movements and menus do.
struct Reader : Host::Component {
    // Used without a null test in both passes, so it has to be set before the first step.
    Kinetra::Input* in = nullptr;
    // Each list gains one entry a frame, so the same position in jump and lateJump belongs to the
    // same frame.
    std::vector<ButtonState> jump, horizontal, lateJump, lateHorizontal, pause;
    std::vector<bool> anyKey;
    void OnUpdate() override {
        jump.push_back(in->JumpButton());
        horizontal.push_back(in->HorizontalAxisState());
        pause.push_back(in->PauseButton());
        anyKey.push_back(in->AnyKey());
    }
    void OnLateUpdate() override {
        lateJump.push_back(in->JumpButton());
        lateHorizontal.push_back(in->HorizontalAxisState());
    }
};

// Runs a check inside each frame's per-frame pass.
struct EachFrame : Host::Component {
    // Must hold a function before the first step: calling an empty std::function throws. Tests put
    // in one that does nothing while there is nothing to check.
    std::function<void()> check;
    void OnUpdate() override { check(); }
};

class KeyboardInput : public ::testing::Test {
protected:
    Host::TestScene scene;
    Host::Input& devices = scene.GetEngine().Service<Host::Input>();
    StandardInput& input = scene.Create("Input").AddComponent<StandardInput>();

    void Press(Key k) { devices.QueueKey(k, true); }
    void Release(Key k) { devices.QueueKey(k, false); }
    // Axis n on joystick 1 is what a binding named "Joystick1Axis<n>" reads.
    void Stick(int axis, float value) { devices.QueueAxis(1, axis, value); }
    Host::PlayerSettings& Settings() { return scene.GetEngine().Service<Host::PlayerSettings>(); }

    void TearDown() override {
        // True only when a test ends while paused, for example because the press that should have
        // resumed the clock did not.
        if (TimeManager::Paused()) TimeManager::Instance()->UnPause(false);
    }
};

constexpr ButtonState DOWN = ButtonState::DOWN, HELD = ButtonState::HELD, UP = ButtonState::UP,
                      NONE = ButtonState::NONE;

TEST_F(KeyboardInput, APressIsDownInExactlyOneFrameAndEveryReaderOfTheFrameSeesTheSameState) {
    auto& reader = scene.Create("Reader").AddComponent<Reader>();
    reader.in = &input;
    Press(Key::Z);
    Press(Key::RightArrow);
    // Steps of 3, 2 and 2 make seven frames, one for each entry of the lists below.
    scene.Step(3);
    Release(Key::Z);
    Release(Key::RightArrow);
    scene.Step(2);
    Press(Key::Z); // down and up inside one frame
    Release(Key::Z);
    scene.Step(2);

    // Press, two frames held, release, idle, tap, idle. The tap reads DOWN and is followed by NONE
    // with no UP between, so a short press still counts as a press.
    const std::vector<ButtonState> expected{DOWN, HELD, HELD, UP, NONE, DOWN, NONE};
    EXPECT_EQ(reader.jump, expected);
    EXPECT_EQ(reader.lateJump, expected);
    // Only the jump key is tapped in the sixth frame, so the axis stays at NONE there.
    const std::vector<ButtonState> axis{DOWN, HELD, HELD, UP, NONE, NONE, NONE};
    EXPECT_EQ(reader.horizontal, axis);
    EXPECT_EQ(reader.lateHorizontal, axis); // the previous value is kept only after the late readers
    // True only in the frames where a key goes down, not while it is held. EngraInput differs
    // here, as its answer stays true for a held key.
    EXPECT_EQ(reader.anyKey, (std::vector<bool>{true, false, false, false, false, true, false}));
}

// The digital value of each axis frame by frame, and the state it must give.
struct AxisCase {
    const char* name;
    int stickAxis; // the default binding: Joystick1Axis<n>
    std::function<ButtonState(StandardInput&)> state;
    std::function<int(StandardInput&)> digital;
};

TEST_F(KeyboardInput, AxisStatesFollowTheDigitalValueAgainstThePreviousFrameOnEveryAxis) {
    const AxisCase axes[] = {
        {"horizontal", 1, [](StandardInput& i) { return i.HorizontalAxisState(); },
         [](StandardInput& i) { return i.HorizontalAxisDigital(); }},
        {"vertical", 2, [](StandardInput& i) { return i.VerticalAxisState(); },
         [](StandardInput& i) { return i.VerticalAxisDigital(); }},
        {"alt horizontal", 7, [](StandardInput& i) { return i.AltHorizontalAxisState(); },
         [](StandardInput& i) { return i.AltHorizontalAxisDigital(); }},
        {"alt vertical", 8, [](StandardInput& i) { return i.AltVerticalAxisState(); },
         [](StandardInput& i) { return i.AltVerticalAxisDigital(); }},
    };
    // 0.1 lies inside the 0.25 threshold; a swing from one side straight to the other is a new DOWN.
    const float sticks[] = {0.9f, 0.9f, -0.9f, -0.9f, 0, 0, 0.1f, -0.9f, 0.9f, 0.1f};
    // 0.9 lies beyond the threshold and gives 1 or -1 by its sign, while 0.1 gives 0.
    const int digitals[] = {1, 1, -1, -1, 0, 0, 0, -1, 1, 0};
    // Each state compares a digital value with the one before: 0 to 1 is DOWN, 1 to 1 HELD, 1 to
    // -1 DOWN again, -1 to 0 UP and 0 to 0 NONE. The final 0.1 counts as a return to 0, so it
    // gives UP.
    const ButtonState states[] = {DOWN, HELD, DOWN, HELD, UP, NONE, NONE, DOWN, DOWN, UP};
    for (const auto& axis : axes) {
        // Declared outside the loop because the check holds a reference to it and reads it while
        // the scene is stepping.
        size_t f = 0;
        auto& probe = scene.Create(axis.name).AddComponent<EachFrame>();
        probe.check = [] {};
        scene.Step(); // the probe starts
        // Reads inside the frame on purpose: once the frame is over, the stored previous value
        // equals the current one, and a fresh DOWN would look like HELD.
        probe.check = [&] {
            EXPECT_EQ(axis.digital(input), digitals[f]) << axis.name << " frame " << f;
            EXPECT_EQ(axis.state(input), states[f]) << axis.name << " frame " << f;
        };
        for (f = 0; f < std::size(sticks); ++f) {
            Stick(axis.stickAxis, sticks[f]);
            scene.Step();
        }
        // The loop leaves f at 10, one past the end of the tables, so the check has to go before
        // the scene steps again.
        probe.check = [] {};
        scene.GetEngine().Destroy(probe.GameObject());
        // Puts the stick back to rest and lets two frames pass, so the next axis starts from an
        // idle input.
        Stick(axis.stickAxis, 0);
        scene.Step(2);
    }
}

// The analog and digital results are listed apart because the threshold applies to the digital
// value alone.
struct ReadCase {
    const char* name;
    std::function<void(StandardInput&)> setup;
    std::vector<Key> held;
    float stick; // Joystick1Axis1
    float analog;
    int digital;
};

TEST(KeyboardInputReads, HorizontalReadsTakeTheStickFirstAndFallBackToTheKeys) {
    auto none = [](StandardInput&) {};
    // The analog read takes the stick whenever it is not at rest, the digital read only beyond
    // 0.25. With the stick at 0.2 and Right held, the analog value is therefore 0.2 while the
    // digital value falls back to the key and is 1. Left and Right held together cancel out to 0.
    const ReadCase cases[] = {
        {"left and right held, stick at rest", none, {Key::LeftArrow, Key::RightArrow}, 0, 0, 0},
        {"right held alone", none, {Key::RightArrow}, 0, 1, 1},
        {"stick inside the threshold, right held", none, {Key::RightArrow}, 0.2f, 0.2f, 1},
        {"stick inside the threshold alone", none, {}, 0.2f, 0.2f, 0},
        {"stick beyond the threshold beats the opposite key", none, {Key::LeftArrow}, 0.5f, 0.5f, 1},
        {"reversed stick", [](StandardInput& i) { i.reverseHorizontalAxis = true; }, {}, -0.6f, 0.6f, 1},
        {"controller off: the stick is ignored",
         [](StandardInput& i) { i.enableController = false; },
         {Key::LeftArrow},
         0.8f,
         -1,
         -1},
        {"keyboard off: the keys are ignored",
         [](StandardInput& i) { i.enableKeyboard = false; },
         {Key::RightArrow},
         0,
         0,
         0},
        {"axis named none: the keys speak",
         [](StandardInput& i) { i.horizontalAxisName = "none"; },
         {Key::LeftArrow},
         0.8f,
         -1,
         -1},
        {"empty axis name: the keys speak",
         [](StandardInput& i) { i.horizontalAxisName.clear(); },
         {Key::RightArrow},
         -0.8f,
         1,
         1},
        {"rebound keys", [](StandardInput& i) { i.SetKey(KeyType::RIGHT, Key::D); }, {Key::D}, 0, 1, 1},
    };
    for (const auto& c : cases) {
        // A scene for each row, because setups change bindings and keys stay held; neither may
        // reach the next row.
        Host::TestScene fresh;
        auto& dev = fresh.GetEngine().Service<Host::Input>();
        auto& in = fresh.Create("Input").AddComponent<StandardInput>();
        // Runs before the first step, so the frame already sees the changed bindings and flags.
        c.setup(in);
        for (Key k : c.held)
            dev.QueueKey(k, true);
        dev.QueueAxis(1, 1, c.stick);
        fresh.Step();
        EXPECT_FLOAT_EQ(in.HorizontalAxis(), c.analog) << c.name;
        EXPECT_EQ(in.HorizontalAxisDigital(), c.digital) << c.name;
    }
}

TEST_F(KeyboardInput, UpIsPositiveAndTheAlternateStickHasNoKeyboardFallback) {
    Press(Key::UpArrow);
    Press(Key::RightArrow);
    Stick(7, 0.2f);
    scene.Step();
    EXPECT_FLOAT_EQ(input.VerticalAxis(), 1);
    EXPECT_EQ(input.VerticalAxisDigital(), 1);
    // The Right key is held as well, but this axis answers with the stick's 0.2 and takes nothing
    // from the keys.
    EXPECT_FLOAT_EQ(input.AltHorizontalAxis(), 0.2f);
    EXPECT_EQ(input.AltHorizontalAxisDigital(), 0); // inside the threshold, and no key to fall back on
    EXPECT_FLOAT_EQ(input.AltVerticalAxis(), 0);

    ASSERT_TRUE(input.SetAxis(KeyType::ALT_VERTICAL_AXIS, "Joystick1Axis3", true));
    // Both sticks get the same 0.5, so the opposite signs read below show that the reversal
    // belongs to the one axis it was set for.
    Stick(3, 0.5f);
    Stick(2, 0.5f);
    scene.Step();
    EXPECT_FLOAT_EQ(input.AltVerticalAxis(), -0.5f);
    EXPECT_EQ(input.AltVerticalAxisDigital(), -1);
    EXPECT_FLOAT_EQ(input.VerticalAxis(), 0.5f); // the main vertical axis keeps its binding and direction
    EXPECT_EQ(input.verticalAxisName, "Joystick1Axis2");

    input.enableController = false;
    // No step has been run since the flag changed: it is looked at when the value is read, not
    // once a frame.
    EXPECT_FLOAT_EQ(input.AltVerticalAxis(), 0);
    EXPECT_EQ(input.AltVerticalAxisDigital(), 0);
}

TEST_F(KeyboardInput, AxisBindingsByType) {
    // A button type names no axis, so the call is refused with false.
    EXPECT_FALSE(input.SetAxis(KeyType::JUMP, "Joystick1Axis5", true));
    EXPECT_TRUE(input.SetAxis(KeyType::HORIZONTAL_AXIS, "Joystick2Axis1", true));
    EXPECT_TRUE(input.reverseHorizontalAxis);
    EXPECT_TRUE(input.SetAxis(KeyType::ALT_HORIZONTAL_AXIS, "Joystick2Axis4", false));
    EXPECT_EQ(input.altHorizontalAxisName, "Joystick2Axis4");
    EXPECT_EQ(input.GetAxisForType(KeyType::HORIZONTAL_AXIS), "Joystick2Axis1");
    EXPECT_EQ(input.GetAxisForType(KeyType::VERTICAL_AXIS), "Joystick1Axis2");
    // The call above stored this binding in its field, but the getter gives names only for the two
    // main axes and "None" for this type.
    EXPECT_EQ(input.GetAxisForType(KeyType::ALT_HORIZONTAL_AXIS), "None");
    EXPECT_EQ(input.GetAxisForType(KeyType::JUMP), "None");
}

TEST_F(KeyboardInput, RebindingAKeyTakesItFromEveryOtherControl) {
    Host::LogCapture log;
    // Two action keys, so 0 and 1 are the valid indexes in the calls below.
    input.actionButtons = {Key::Q, Key::W};
    ASSERT_TRUE(input.SetKey(KeyType::RUN, Key::Z)); // Z was the jump key
    EXPECT_EQ(input.GetKeyForType(KeyType::JUMP, 0), Key::None);
    EXPECT_EQ(input.GetKeyForType(KeyType::RUN, 0), Key::Z);
    Press(Key::Z);
    scene.Step();
    EXPECT_EQ(input.RunButton(), DOWN);
    // The press of Z reaches one control only: the key was taken from jump at the moment it was
    // given to run.
    EXPECT_EQ(input.JumpButton(), NONE);

    ASSERT_TRUE(input.SetKey(KeyType::ACTION, Key::Z, 1));
    EXPECT_EQ(input.run, Key::None);
    EXPECT_EQ(input.GetKeyForType(KeyType::ACTION, 1), Key::Z);
    // No frame has passed since the press. The state is looked up through the key bound now, so
    // the new binding reads DOWN at once.
    EXPECT_EQ(input.GetActionButtonState(1), DOWN);
    EXPECT_TRUE(input.SetKey(KeyType::HORIZONTAL_AXIS, Key::Q)); // binds nothing, still takes Q away
    EXPECT_EQ(input.actionButtons[0], Key::None);

    // Out of range, negative included: refused, but the key is gone from the other controls.
    EXPECT_FALSE(input.SetKey(KeyType::ACTION, Key::P, 2));
    EXPECT_EQ(input.pause, Key::None);
    EXPECT_FALSE(input.SetKey(KeyType::ACTION, Key::Z, -1));
    EXPECT_EQ(input.actionButtons[1], Key::None);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Invalid action key index: 2"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Invalid action key index: -1"));

    // Reading with a bad index, or for a type that has no key, answers None.
    EXPECT_EQ(input.GetKeyForType(KeyType::ACTION, -1), Key::None);
    EXPECT_EQ(input.GetKeyForType(KeyType::ACTION, 2), Key::None);
    EXPECT_EQ(input.GetKeyForType(KeyType::VERTICAL_AXIS, 0), Key::None);
    EXPECT_TRUE(input.SetKey(KeyType::UP, Key::W)); // the short form binds key number 0
    EXPECT_EQ(input.up, Key::W);
}

TEST_F(KeyboardInput, ActionButtonsByIndex) {
    EXPECT_EQ(input.ActionButton(), NONE); // no action keys at all
    EXPECT_EQ(input.GetActionButtonState(0), NONE);
    input.actionButtons = {Key::A, Key::S};
    Press(Key::A);
    Press(Key::S);
    scene.Step();
    EXPECT_EQ(input.ActionButton(), DOWN);
    EXPECT_EQ(input.GetActionButtonState(0), DOWN);
    EXPECT_EQ(input.GetActionButtonState(1), DOWN);
    // Two keys are bound, so 2 is just past the end and -1 before the start; neither is looked up
    // in the list.
    EXPECT_EQ(input.GetActionButtonState(2), NONE);
    EXPECT_EQ(input.GetActionButtonState(-1), NONE);
}

TEST_F(KeyboardInput, TheStoredRecordHoldsEightActionKeys) {
    const std::vector<Key> ten{Key::A, Key::B, Key::C, Key::D, Key::E,
                               Key::F, Key::G, Key::H, Key::I, Key::J};
    input.actionButtons = ten;
    EXPECT_EQ(input.GetInputData().actionButtons, std::vector<Key>(ten.begin(), ten.begin() + 8));
    // A shorter list is filled up with None, so the record has eight entries either way.
    input.actionButtons = {Key::A, Key::B};
    EXPECT_EQ(
        input.GetInputData().actionButtons,
        (std::vector<Key>{Key::A, Key::B, Key::None, Key::None, Key::None, Key::None, Key::None, Key::None}));
    EXPECT_TRUE(input.GetInputData().enableController); // the input's own flags, not the record's defaults

    Kinetra::StandardInputData three;
    three.actionButtons = {Key::Q, Key::W, Key::E};
    three.jump = Key::Space;
    input.LoadInputData(three);
    // Loading takes the list as it stands. Three keys stay three, as the filling up to eight is
    // done only when a record is made from the input.
    EXPECT_EQ(input.actionButtons, three.actionButtons);
    EXPECT_EQ(input.jump, Key::Space);
    EXPECT_FALSE(input.enableKeyboard); // a fresh record has both devices off
}

// A fresh folder for stored settings, removed afterwards.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "torvik-input-XXXXXX").string();
        // mkdtemp writes the folder's real name over the six X characters, which is why the
        // pattern is a std::string that can be changed in place.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~DataFolder() {
        std::error_code ec;
        // The overload with an error code does not throw for a failed removal, which matters
        // inside a destructor.
        fs::remove_all(path_, ec);
    }
    Host::EngineConfig Config() const {
        Host::EngineConfig c;
        c.dataDir = path_;
        return c;
    }

private:
    std::string path_;
};

TEST(KeyboardInputStore, ARebindingIsStoredAsXmlUnderItsNameAndReloadedAfterARestart) {
    // Outlives both scenes below, so the folder is removed only after they have let go of it.
    DataFolder folder;
    {
        // The block ends this scene before the next one opens the same folder, which is what plays
        // the part of a restart.
        Host::TestScene scene(folder.Config());
        auto& input = scene.Create("Input").AddComponent<StandardInput>();
        EXPECT_FALSE(input.LoadInputData("Player1")); // nothing stored yet: the editor values stay
        EXPECT_EQ(input.jump, Key::Z);
        input.actionButtons = {Key::A, Key::B};
        input.SetKey(KeyType::RUN, Key::Z);
        input.SetAxis(KeyType::HORIZONTAL_AXIS, "Joystick2Axis1", true);
        // Called without a name, it stores under "Player1", as the key read below shows.
        ASSERT_TRUE(input.SaveInputData());

        // Looks at the stored text itself and not only at a reload: key names and element names
        // are the format that earlier saves rely on, so renaming one would make them unreadable.
        const std::string xml =
            scene.GetEngine().Service<Host::PlayerSettings>().GetString("KX.Input.Player1");
        EXPECT_NE(xml.find("<StandardInputData"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<jump>None</jump>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<run>Z</run>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<right>RightArrow</right>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<KeyCode>B</KeyCode>"), std::string::npos) << xml;
        EXPECT_LT(xml.find("<enableController>"), xml.find("<actionButtons>")); // declaration order
        scene.Step(); // the store commits at the end of the frame
    }
    {
        Host::TestScene restarted(folder.Config());
        auto& dev = restarted.GetEngine().Service<Host::Input>();
        auto& input = restarted.Create("Input").AddComponent<StandardInput>(); // loads "Player1" on creation
        EXPECT_EQ(input.run, Key::Z);
        // A new component would have Z here, so None proves that the stored record replaced the
        // editor values.
        EXPECT_EQ(input.jump, Key::None);
        EXPECT_EQ(input.horizontalAxisName, "Joystick2Axis1");
        EXPECT_TRUE(input.reverseHorizontalAxis);
        // Two keys were bound and eight come back, because saving goes through the record that is
        // filled up with None.
        EXPECT_EQ(input.actionButtons, (std::vector<Key>{Key::A, Key::B, Key::None, Key::None, Key::None,
                                                         Key::None, Key::None, Key::None}));
        dev.QueueKey(Key::Z, true);
        restarted.Step();
        EXPECT_EQ(input.RunButton(), DOWN);
        EXPECT_EQ(input.JumpButton(), NONE);
    }
}

TEST_F(KeyboardInput, CreationLoadsTheConfigurationNamedByDataToLoad) {
    Kinetra::StandardInputData custom;
    // A fresh record has both devices off. Only the keyboard is switched on here, so the
    // controller flag checked below shows that the flags come from the record as well.
    custom.enableKeyboard = true;
    custom.jump = Key::Q;
    // A configuration lives in the settings under "KX.Input." followed by its name.
    Settings().SetString("KX.Input.Custom", Kinetra::StandardInputData::ToXml(custom));

    auto& e = scene.GetEngine();
    // The batch holds the creation hook back until the names below are set; otherwise both inputs
    // would load under their default name.
    e.BeginBatch();
    auto& named = scene.Create("Named").AddComponent<StandardInput>();
    named.dataToLoad = "Custom";
    auto& unnamed = scene.Create("Unnamed").AddComponent<StandardInput>();
    // With the name cleared nothing is loaded on creation, so this input keeps its default jump
    // key Z.
    unnamed.dataToLoad.clear();
    e.EndBatch();
    EXPECT_EQ(named.jump, Key::Q);
    EXPECT_FALSE(named.enableController);
    EXPECT_EQ(unnamed.jump, Key::Z);

    // Saved under another name, read back by a second input.
    named.SaveInputData("Player2");
    EXPECT_TRUE(Settings().HasKey("KX.Input.Player2"));
    EXPECT_TRUE(unnamed.LoadInputData("Player2"));
    EXPECT_EQ(unnamed.jump, Key::Q);
}

TEST_F(KeyboardInput, AStoredTextThatIsNoConfigurationRaisesToTheCaller) {
    // Well-formed XML with a key name that does not exist, so the failure comes from reading the
    // value and not from the markup.
    Settings().SetString("KX.Input.Bad", "<StandardInputData><jump>NoSuchKey</jump></StandardInputData>");
    EXPECT_THROW(input.LoadInputData("Bad"), std::runtime_error);
    // The call threw before anything was taken over, so the input keeps the bindings it had.
    EXPECT_EQ(input.jump, Key::Z);

    // The markup breaks off, and this time the load runs in the creation hook, where no caller
    // could catch the exception.
    Settings().SetString("KX.Input.Broken", "<StandardInputData");
    Host::LogCapture log;
    auto& e = scene.GetEngine();
    e.BeginBatch();
    auto& in = scene.Create("Broken").AddComponent<StandardInput>();
    in.dataToLoad = "Broken";
    e.EndBatch(); // the engine reports the creation hook's failure; the editor values stay
    EXPECT_EQ(in.jump, Key::Z);
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Error, "Exception in OnCreate of Kinetra::StandardInput on 'Broken'"));
}

TEST_F(KeyboardInput, ThePauseKeyTogglesThePauseOncePerPressAlsoWhileTheCharacterInputIsOff) {
    auto hero = TestSupport::MakeCharacter(scene.GetEngine(), {0, 0});
    hero.character->input = &input;
    scene.Step();
    hero.character->InputEnabled(false);
    auto& reader = scene.Create("Reader").AddComponent<Reader>();
    reader.in = hero.character->Input(); // the disabled input that stands in
    ASSERT_NE(dynamic_cast<Kinetra::DisabledInput*>(reader.in), nullptr);
    int paused = 0;
    auto sub = TimeManager::Instance()->GamePaused.Subscribe(
        [&](Host::Object*, const Kinetra::EventArgs&) { ++paused; });

    Press(Key::P);
    Press(Key::Z);
    scene.Step();
    EXPECT_TRUE(TimeManager::Paused()); // in the frame of the press
    scene.Step(3);                      // held: no further toggle
    EXPECT_TRUE(TimeManager::Paused());
    // One event after four frames with the key down: the toggle follows the press and not the held
    // state.
    EXPECT_EQ(paused, 1);
    EXPECT_FLOAT_EQ(scene.GetEngine().TimeScale(), 1); // the engine clock is left alone
    Release(Key::P);
    scene.Step();
    // A second press after the release is needed to resume; the release alone changes nothing.
    Press(Key::P);
    scene.Step();
    EXPECT_FALSE(TimeManager::Paused());

    EXPECT_EQ(reader.pause, (std::vector<ButtonState>{DOWN, HELD, HELD, HELD, UP, DOWN}));
    EXPECT_EQ(reader.jump, std::vector<ButtonState>(6, NONE)); // everything else reads idle
    // The any-key answer passes through too, and is true in the two frames where P goes down.
    EXPECT_EQ(reader.anyKey, (std::vector<bool>{true, false, false, false, false, true}));
}

TEST_F(KeyboardInput, ACharacterWalksWhileTheRightKeyIsHeld) {
    TestSupport::BuildRows(scene.GetEngine(), {"##########"});
    auto hero = TestSupport::MakeCharacter(scene.GetEngine(), {2, 1});
    hero.character->input = &input;
    // Gives the character time to settle on the ground before the starting point is taken.
    scene.Step(10);
    const float start = hero.object->Transform().Position().x;
    Press(Key::RightArrow);
    scene.Step(30);
    // Half a second of walking has to cover more than one unit, so a small shift while settling
    // cannot pass for a walk.
    EXPECT_GT(hero.object->Transform().Position().x, start + 1);
}

TEST_F(KeyboardInput, ATriggerInputKeepsNoPreviousValuesAndLeavesThePauseAlone) {
    input.Enabled(false); // the keyboard input would toggle on P
    auto& trigger = scene.Create("Trigger").AddComponent<Kinetra::TriggerAsButtonInput>();
    trigger.actionButtons = {Key::A};
    Press(Key::P);
    Press(Key::RightArrow);
    Press(Key::A);
    // Two frames, so that a first press and a held key can be told apart in the checks below.
    scene.Step(2);
    EXPECT_EQ(trigger.HorizontalAxisState(), DOWN); // nothing stores the previous frame's value
    EXPECT_EQ(trigger.lastDigitalHorizontalAxisState, 0);
    // The button state comes from the key itself, so it moves on to HELD, while the axis is
    // compared with a stored 0 and still reads DOWN.
    EXPECT_EQ(trigger.GetActionButtonState(0), HELD);
    // Released and pressed again so that P is DOWN in the frame that is checked. The press is
    // seen, yet the clock keeps running.
    Release(Key::P);
    scene.Step();
    Press(Key::P);
    scene.Step();
    EXPECT_EQ(trigger.PauseButton(), DOWN);
    EXPECT_FALSE(TimeManager::Paused());
}

TEST_F(KeyboardInput, ADisabledInputRefusesConfiguration) {
    auto& off = scene.Create("Off").AddComponent<Kinetra::DisabledInput>();
    off.Init(&input);
    Host::LogCapture log;
    EXPECT_FALSE(off.SetKey(KeyType::JUMP, Key::Q));
    EXPECT_FALSE(off.SetAxis(KeyType::HORIZONTAL_AXIS, "Joystick1Axis1", false));
    EXPECT_EQ(off.GetKeyForType(KeyType::JUMP, 0), Key::None);
    EXPECT_FALSE(off.SaveInputData());
    EXPECT_FALSE(off.LoadInputData("Player1"));
    // One line for each of the five refused calls above, the read of a key included.
    EXPECT_EQ(log.Count("You can't configure a disabled input"), 5);
    // Q was offered for jump, but the real input keeps Z, so the refused call did not go through.
    EXPECT_EQ(input.jump, Key::Z);
}

TEST(InputStoredFiles, ToolsReadAndWriteConfigurationFiles) {
    DataFolder folder;
    Host::TestScene scene(folder.Config());
    Host::LogCapture log;
    using Data = Kinetra::StandardInputData;
    // An empty path gives no record and an error in the log instead of an exception.
    EXPECT_FALSE(Data::LoadFromFile("").has_value());
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Error, "Tried to load an input file but the file path was empty"));
    // Saving returns nothing, so the log is the only sign that no file was written.
    Data::SaveToFile("", Data{});
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Error, "Tried to save an input file but no input path was specified."));
    EXPECT_FALSE(Data::LoadFromResource("Input/Missing").has_value());
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Error,
                     "Tried to load an input file but the resource named Input/Missing was not found:"));

    // The process id in the name keeps test runs that go on at the same time from using one
    // another's file.
    const std::string file =
        (fs::temp_directory_path() / ("torvik-input-" + std::to_string(getpid()) + ".xml")).string();
    Data data;
    data.pause = Key::Escape;
    data.actionButtons = {Key::F1};
    Data::SaveToFile(file, data);
    auto back = Data::LoadFromFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pause, Key::Escape);
    // One action key goes out and one comes back: writing a record to a file does not fill the
    // list up to eight.
    EXPECT_EQ(back->actionButtons, data.actionButtons);
    {
        // The inner block closes the stream, so the text is in the file before it is read. Opening
        // with trunc drops the record saved above.
        std::ofstream nil(file, std::ios::trunc);
        // The nil attribute marks the root element as holding no value, so the file is well formed
        // and still contains no record.
        nil << R"(<StandardInputData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:nil="true" />)";
    }
    EXPECT_FALSE(Data::LoadFromFile(file).has_value()); // an empty record is no configuration
    fs::remove(file);
    // A missing file throws, unlike an empty path or an empty record, so callers have to be ready
    // for both kinds of failure.
    EXPECT_THROW(Data::LoadFromFile(file), std::runtime_error);
}

TEST(InputClasses, EveryInputClassIsRegisteredByItsFullNameWithItsEditorFields) {
    struct Case {
        const char* name;
        // The names that scenes and the editor use to set a field. Renaming a member without
        // keeping its registered name fails here.
        std::vector<const char*> fields;
        bool isInput;
    };
    const Case cases[] = {
        {"Kinetra::StandardInput",
         {"dataToLoad", "enableController", "horizontalAxisName", "digitalAltVerticalThreshold", "right",
          "pause", "actionButtons"},
         true},
        {"Kinetra::TriggerAsButtonInput", {"dataToLoad", "jump"}, true},
        {"Kinetra::EngraInput",
         {"jumpButtonName", "runButtonName", "pauseButtonName", "horizontalAxisName", "verticalAxisName",
          "actionButtons"},
         true},
        {"Kinetra::DisabledInput", {"mainInput"}, true},
        {"Kinetra::UIShowButton", {"input", "keyType", "actionButton", "textField"}, false},
        {"Kinetra::UIInputOverlay", {"visibleContent", "useTabKey"}, false},
    };
    // The base class the others are measured against. Without it the comparison below would
    // dereference null, hence the assertion.
    const Host::ClassInfo* input = Host::Registry::Find("Kinetra::Input");
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->factory); // the contract itself cannot be placed
    for (const auto& c : cases) {
        const Host::ClassInfo* info = Host::Registry::Find(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_TRUE(info->factory) << c.name;
        // Compared with the expected value and not just tested for true, so the two interface
        // classes must not count as inputs.
        EXPECT_EQ(info->IsA(*input), c.isInput) << c.name;
        for (const char* f : c.fields)
            EXPECT_NE(info->FindField(f, nullptr), nullptr) << c.name << "." << f;
    }
}

TEST(InputClasses, APlacedKeyboardInputReadsItsKeysByName) {
    Host::TestScene scene;
    auto parsed =
        Host::ParseData(R"({"objects":[{"name":"Input","components":[{"type":"Kinetra::StandardInput",
        "fields":{"dataToLoad":"","jump":"Space","actionButtons":["LeftControl","X"],"reverseVerticalAxis":true}}]}]})");
    ASSERT_TRUE(parsed.value);
    // The fields are given as text: "Space" has to become a key code, and the list of action keys
    // has to keep its order.
    auto roots = scene.GetEngine().BuildDocument(*parsed.value, "inline");
    // An assertion, because roots[0] is read next and must exist.
    ASSERT_EQ(roots.size(), 1u);
    auto* in = roots[0]->GetComponent<StandardInput>();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->jump, Key::Space);
    EXPECT_EQ(in->actionButtons, (std::vector<Key>{Key::LeftControl, Key::X}));
    EXPECT_TRUE(in->reverseVerticalAxis);
}

} // namespace
