// Inputs that wrap other inputs: the buffer that holds a jump press over a short window, so a
// jump pressed just before landing still happens, and the combination of keys and on-screen
// controls that reads the first input with something to say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/time_manager.hpp"
#include "framework/input/buffered_input.hpp"
#include "framework/input/multi_input.hpp"
#include "framework/input/standard_input_data.hpp"
#include "framework/movements/air/air_movement_digital.hpp"
#include "host/core/log.hpp"
#include "support/air_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::ButtonState;

// The tests look these texts up in the captured log, so a change of wording in either class has to
// be made here too.
constexpr const char* kBufferRefusal = "BufferedInput should not be updated directly, update the underlying input implementation.";
constexpr const char* kMultiRefusal = "You cannot configure a MultiInput directly. Call this method on the wrapped inputs.";

// A scripted input with action buttons and a key flag of its own.
struct Pad : ScriptedInput {
    // Position n holds the state of action button n.
    std::vector<ButtonState> actions;
    // Set to a state that no listed button has, it shows that an index was passed on to this input
    // and not answered by the wrapper.
    ButtonState otherAction = ButtonState::NONE; // any index outside `actions`
    bool anyKey = false;
    ButtonState GetActionButtonState(int i) override {
        // The test for a negative index comes before the cast; as size_t, -1 would become a huge
        // number.
        return i >= 0 && i < static_cast<int>(actions.size()) ? actions[static_cast<size_t>(i)] : otherAction;
    }
    // The first action button, so with an empty list this answers otherAction.
    ButtonState ActionButton() override { return GetActionButtonState(0); }
    bool AnyKey() override { return anyKey; }
};

// Holds the framework clock paused for a scope.
struct PausedClock {
    // Pausing in the constructor and resuming in the destructor ends the pause on every way out of
    // the scope, early returns of failed assertions included. The manager is a shared instance, so
    // a pause left behind would reach code outside the scope.
    PausedClock() { Kinetra::TimeManager::Instance()->Pause(false); }
    ~PausedClock() { Kinetra::TimeManager::Instance()->UnPause(false); }
};

// One object carrying a scripted input and the buffer that wraps it. The scene owns both
// components, and the pointers are good only as long as this struct lives.
struct Buffered {
    Host::TestScene scene;
    Pad* pad = nullptr;
    Kinetra::BufferedInput* buffer = nullptr;

    explicit Buffered(std::vector<float> actionBufferTimes = {}, float jumpBufferTime = 0.15f) {
        auto& o = scene.GetEngine().CreateObject("Controls");
        pad = &o.AddComponent<Pad>();
        buffer = &o.AddComponent<Kinetra::BufferedInput>();
        // Assigned by hand, so tests on this rig do not depend on the search for a wrapped input.
        buffer->input = pad;
        buffer->jumpBufferTime = jumpBufferTime;
        buffer->actionButtonBufferTimes = std::move(actionBufferTimes);
        // The first step comes after all the settings, so the buffer starts with them in place.
        scene.Step();
    }
    // One frame with the jump button in `state`.
    void Jump(ButtonState state) {
        pad->jump = state;
        scene.Step();
        // Back to NONE straight after the step: the press lasts one frame, and a DOWN read later
        // can only come from the buffer's timer.
        pad->jump = ButtonState::NONE;
    }
};

TEST(BufferedInput, AJumpPressedJustBeforeLandingIsTakenOnLanding) {
    // Dropped from 3 units: the frame of landing is found first, then the jump is pressed
    // `early` seconds before it. The digital air movement jumps only within its ground window.
    auto drop = [](Host::TestScene& scene) {
        BuildRows(scene.GetEngine(), {"##########"});
        auto hero = MakeAirCharacter(scene.GetEngine(), {3, 4}, "AirMovement_Digital",
                                     Kinetra::AirMovement_Digital::DefaultMovementData());
        auto& buffer = hero.object->AddComponent<Kinetra::BufferedInput>();
        // The character reads the buffer and the buffer reads the scripted input, so a scripted
        // press reaches the movement only by way of the buffer.
        buffer.input = hero.input;
        hero.character->input = &buffer;
        return hero;
    };
    // Counts the steps until the landing. It is measured without a press and used below to time
    // the presses, which works because both drops start alike and step alike.
    int landing = 0;
    {
        Host::TestScene scene;
        auto hero = drop(scene);
        // The limit of 200 turns a character that never lands into a failed assertion instead of
        // an endless loop.
        while (!hero.character->RawGrounded() && landing < 200) {
            scene.Step();
            ++landing;
        }
        ASSERT_LT(landing, 200);
        ASSERT_GT(landing, 20) << "the drop must outlast the ground window it starts in";
    }
    // A press 0.1 s early must carry over and one 0.2 s early must not, so the buffer's default
    // time has to lie between the two.
    struct Case {
        float early;
        bool jumps;
    } cases[] = {{0.1f, true}, {0.2f, false}};
    for (const Case& c : cases) {
        Host::TestScene scene;
        auto hero = drop(scene);
        // Seconds become frames at 60 a second: 0.1 s is 6 frames before the landing, 0.2 s is 12.
        const int press = landing - static_cast<int>(std::lround(c.early * 60));
        float highest = 0;
        // Counting starts at 1 because landing was raised after each step. The 30 extra frames
        // give a jump time to rise.
        for (int frame = 1; frame <= landing + 30; ++frame) {
            hero.input->jump = frame == press ? ButtonState::DOWN : ButtonState::NONE;
            scene.Step();
            // The row of ground has its top at height 1, so this is the height above the floor.
            // Frames up to the landing are left out, or the fall itself would count as a rise.
            if (frame > landing) highest = std::max(highest, hero.FeetY() - 1);
        }
        EXPECT_EQ(highest > 1, c.jumps) << "pressed " << c.early << " s early: rose " << highest;
    }
}

TEST(BufferedInput, NothingConsumesAPressSoADoubleJumperJumpsTwice) {
    // One press on the ground: the ground jump, and once its start has passed (after the 0.1 s
    // ground leeway) the air jump, while the window still reads DOWN.
    for (float window : {0.15f, 0.05f}) {
        Host::TestScene scene;
        BuildRows(scene.GetEngine(), {"##########"});
        auto data = Kinetra::AirMovement_Digital::DefaultMovementData();
        // Double jumping is allowed with a limit of two, so the limit does not stop the second
        // jump; only the length of the window decides.
        data[Kinetra::AirMovement_Digital::CanDoubleJumpIndex].boolValue = true;
        data[Kinetra::AirMovement_Digital::MaxDoubleJumpCountIndex].intValue = 2;
        auto hero = MakeAirCharacter(scene.GetEngine(), {3, 1}, "AirMovement_Digital", std::move(data));
        auto& buffer = hero.object->AddComponent<Kinetra::BufferedInput>();
        buffer.input = hero.input;
        buffer.jumpBufferTime = window;
        hero.character->input = &buffer;
        // Lets the character settle on the ground, so that the press starts a ground jump.
        scene.RunFor(0.2f);
        hero.input->jump = ButtonState::DOWN;
        scene.Step();
        hero.input->jump = ButtonState::NONE;
        // Longer than both windows, so the count is final when it is read below.
        scene.RunFor(0.2f);
        auto* air = hero.Air<Kinetra::AirMovement_Digital>();
        ASSERT_NE(air, nullptr);
        // The 0.15 s window is still open when the 0.1 s leeway ends, so the same press counts
        // again and gives 2. The 0.05 s window has closed by then and gives 1.
        EXPECT_EQ(air->JumpCount(), window > 0.1f ? 2 : 1) << "window " << window;
    }
}

TEST(BufferedInput, APressReadsDownThroughoutItsWindowAndARepeatRestartsIt) {
    Buffered b;
    b.Jump(ButtonState::DOWN);
    b.scene.RunFor(0.1f);
    EXPECT_EQ(b.buffer->JumpButton(), ButtonState::DOWN) << "0.1 s after the press";
    b.Jump(ButtonState::DOWN); // again, 0.1 s into the window
    b.scene.RunFor(0.1f);
    // The first press ran out at 0.15 s, so DOWN here proves that the second press started the
    // window again.
    EXPECT_EQ(b.buffer->JumpButton(), ButtonState::DOWN) << "0.2 s after the first press, 0.1 s after the second";
    b.scene.RunFor(0.1f);
    EXPECT_EQ(b.buffer->JumpButton(), ButtonState::NONE) << "0.2 s after the second press";
}

TEST(BufferedInput, WithNoBufferTimeTheWrappedStateComesThrough) {
    // No action times and a jump time of 0, which leaves nothing for the buffer to hold.
    Buffered b({}, 0);
    // The state stays on the wrapped input while it is read, and each one must show in the very
    // frame it is set.
    for (ButtonState state : {ButtonState::DOWN, ButtonState::HELD, ButtonState::UP, ButtonState::NONE}) {
        b.pad->jump = state;
        b.pad->run = state;
        b.scene.Step();
        EXPECT_EQ(b.buffer->JumpButton(), state);
        EXPECT_EQ(b.buffer->RunButton(), state) << "run is not buffered unless given a time";
    }
}

TEST(BufferedInput, APausedClockHoldsTheWindow) {
    Buffered b;
    b.Jump(ButtonState::DOWN);
    {
        PausedClock paused;
        // A full second of stepping is far more than the 0.15 s window, so only a timer that
        // stands still with the clock leaves DOWN behind.
        b.scene.RunFor(1);
        EXPECT_EQ(b.buffer->JumpButton(), ButtonState::DOWN);
    }
    // Running time alone counts: after 0.1 s the window is still open, after 0.2 s it has closed.
    b.scene.RunFor(0.1f);
    EXPECT_EQ(b.buffer->JumpButton(), ButtonState::DOWN);
    b.scene.RunFor(0.1f);
    EXPECT_EQ(b.buffer->JumpButton(), ButtonState::NONE);
}

TEST(BufferedInput, OnlyTheBufferedActionButtonsAreHeldOver) {
    // Two times cover the buttons 0 and 1. Other indexes have no timer and go straight to the
    // wrapped input.
    Buffered b({0.15f, 0.15f});
    b.pad->actions = {ButtonState::DOWN, ButtonState::NONE, ButtonState::NONE, ButtonState::HELD};
    // No listed button is UP, so reading UP below shows that the index was passed on.
    b.pad->otherAction = ButtonState::UP;
    b.scene.Step();
    // The wrapped button is idle again before the reads, so DOWN for button 0 has to come from its
    // timer.
    b.pad->actions[0] = ButtonState::NONE;
    b.scene.RunFor(0.1f);
    EXPECT_EQ(b.buffer->GetActionButtonState(0), ButtonState::DOWN);
    EXPECT_EQ(b.buffer->ActionButton(), ButtonState::DOWN) << "the first action button";
    // Having a timer is not enough: a button that was never pressed reads NONE.
    EXPECT_EQ(b.buffer->GetActionButtonState(1), ButtonState::NONE);
    EXPECT_EQ(b.buffer->GetActionButtonState(3), ButtonState::HELD) << "two timers: the fourth button is the wrapped one";
    EXPECT_EQ(b.buffer->GetActionButtonState(-1), ButtonState::UP) << "a negative index is the wrapped input's";
}

TEST(BufferedInput, ItFindsTheInputItWrapsOnItsObjectOrChildren) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    // Here the buffer sits beside a plain input, and its own input is left unset so that it has to
    // search.
    auto& plain = e.CreateObject("Keys");
    auto& keys = plain.AddComponent<Pad>();
    auto& buffer = plain.AddComponent<Kinetra::BufferedInput>();

    auto& combined = e.CreateObject("Controls");
    auto& pad = combined.AddComponent<Pad>();
    auto& over = combined.AddComponent<Kinetra::BufferedInput>();
    auto& child = e.CreateObject("Combined");
    // The child is attached before the first step, so the search can find it.
    child.Transform().SetParent(&combined.Transform());
    auto& multi = child.AddComponent<Kinetra::MultiInput>();
    multi.inputs = {&pad};
    scene.Step();
    EXPECT_EQ(buffer.input.Get(), &keys) << "the first input that is not the buffer";
    // The pad is on the buffer's own object and the combination only on a child, yet the
    // combination is chosen. Taking the pad would bypass whatever else the combination wraps.
    EXPECT_EQ(over.input.Get(), &multi) << "a combined input first";
}

TEST(BufferedInput, WithoutAnInputItWarnsOnceAndReadsAsNoInput) {
    // Opened before the scene and the component exist, so a warning is caught at whatever point it
    // is raised.
    Host::LogCapture log;
    Host::TestScene scene;
    auto& o = scene.GetEngine().CreateObject("Alone");
    auto& buffer = o.AddComponent<Kinetra::BufferedInput>();
    buffer.actionButtonBufferTimes = {0.15f};
    scene.Step(5);
    // Five frames pass and the count stays at one, so the warning is not repeated in every frame.
    EXPECT_EQ(log.Count("A BufferedInput must have an input defined or an input as a child."), 1);
    buffer.input = &buffer; // wrapping itself reads as no input too
    EXPECT_EQ(buffer.HorizontalAxis(), 0);
    EXPECT_EQ(buffer.VerticalAxisDigital(), 0);
    EXPECT_EQ(buffer.JumpButton(), ButtonState::NONE);
    // An index without a timer would be passed on to the wrapped input; with none to ask, the
    // answer is NONE.
    EXPECT_EQ(buffer.GetActionButtonState(-1), ButtonState::NONE);
    EXPECT_FALSE(buffer.AnyKey());
    // The buffer spells this "None", while a MultiInput answers "NONE" in the last test; code that
    // compares the text has to know both.
    EXPECT_EQ(buffer.GetAxisForType(KeyType::HORIZONTAL_AXIS), "None");
    scene.Step(); // its frame step reads nothing either
}

TEST(MultiInput, TheFirstInputWithSomethingToSayWins) {
    Host::TestScene scene;
    auto& o = scene.GetEngine().CreateObject("Controls");
    auto& keys = o.AddComponent<Pad>();
    auto& touch = o.AddComponent<Pad>();
    auto& multi = o.AddComponent<Kinetra::MultiInput>();
    multi.inputs = {&keys, &touch};
    scene.Step();

    // The first input is at rest, so the question moves on to the second.
    touch.horizontal = -1;
    EXPECT_EQ(multi.HorizontalAxis(), -1);
    EXPECT_EQ(multi.HorizontalAxisDigital(), -1);
    // Now both inputs have a value and the earlier one in the list wins: 0.5, neither the sum nor
    // the larger deflection of -1.
    keys.horizontal = 0.5f;
    EXPECT_EQ(multi.HorizontalAxis(), 0.5f);
    EXPECT_EQ(multi.HorizontalAxisDigital(), 1);

    touch.jump = ButtonState::DOWN;
    EXPECT_EQ(multi.JumpButton(), ButtonState::DOWN);
    // HELD in the first input beats DOWN in the second. The position in the list decides, not the
    // kind of state.
    keys.jump = ButtonState::HELD;
    EXPECT_EQ(multi.JumpButton(), ButtonState::HELD);

    EXPECT_FALSE(multi.AnyKey());
    touch.anyKey = true;
    EXPECT_TRUE(multi.AnyKey()) << "only the last input reports a key";

    // The first input has no action buttons and answers NONE for index 1, so the second one's UP
    // comes through.
    touch.actions = {ButtonState::NONE, ButtonState::UP};
    EXPECT_EQ(multi.GetActionButtonState(1), ButtonState::UP);
}

TEST(MultiInput, EmptyEntriesItselfAndLoopsReadAsNoInput) {
    Host::LogCapture log;
    Host::TestScene scene;
    auto& o = scene.GetEngine().CreateObject("Controls");
    auto& touch = o.AddComponent<Pad>();
    auto& multi = o.AddComponent<Kinetra::MultiInput>();
    auto& buffer = o.AddComponent<Kinetra::BufferedInput>();
    auto& gone = scene.GetEngine().CreateObject("Gone").AddComponent<Pad>();
    buffer.input = &multi;
    // Three entries that cannot answer come before the one that can, so the reads below succeed
    // only if all three are passed over.
    multi.inputs = {&gone, &multi, &buffer, &touch}; // the buffer wraps the combination: a loop
    // Destroyed after it was listed, so the list still has an entry for an object that is gone.
    scene.GetEngine().Destroy(gone.GameObject());
    scene.Step();
    touch.horizontal = -1;
    touch.jump = ButtonState::DOWN;
    EXPECT_EQ(multi.HorizontalAxis(), -1);
    // Enters the loop from the other end: the buffer asks the combination, which meets the buffer
    // again and has to go on to the last entry instead of asking in circles.
    EXPECT_EQ(buffer.HorizontalAxis(), -1);
    EXPECT_EQ(multi.JumpButton(), ButtonState::DOWN);
    // The buffer takes up the press during a frame step, so one more step is run before its jump
    // button is read.
    scene.Step();
    EXPECT_EQ(buffer.JumpButton(), ButtonState::DOWN);
    // Dead entries and loops are passed over silently; of the two cases here, only the empty list
    // below gives a warning.
    EXPECT_TRUE(log.Lines().empty());

    auto& lonely = scene.GetEngine().CreateObject("Lonely").AddComponent<Kinetra::MultiInput>();
    scene.Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "No inputs supplied to MultiInput, you should define some!"));
    EXPECT_EQ(lonely.VerticalAxis(), 0);
    EXPECT_EQ(lonely.PauseButton(), ButtonState::NONE);
}

TEST(InputDecorators, ConfigurationIsRefusedWithAWarning) {
    Host::TestScene scene;
    auto& o = scene.GetEngine().CreateObject("Controls");
    auto& keys = o.AddComponent<Pad>();
    auto& buffer = o.AddComponent<Kinetra::BufferedInput>();
    auto& multi = o.AddComponent<Kinetra::MultiInput>();
    buffer.input = &keys;
    multi.inputs = {&keys};
    scene.Step();
    struct Case {
        const char* name;
        std::function<bool(Kinetra::Input&)> call; // false: the call was refused
    } cases[] = {
        {"SetAxis", [](Kinetra::Input& in) { return in.SetAxis(KeyType::JUMP, "Fire1", false); }},
        {"SetKey", [](Kinetra::Input& in) { return in.SetKey(KeyType::JUMP, Kinetra::KeyCode::Space); }},
        {"SetKey with a number", [](Kinetra::Input& in) { return in.SetKey(KeyType::JUMP, Kinetra::KeyCode::Space, 1); }},
        {"SaveInputData", [](Kinetra::Input& in) { return in.SaveInputData(); }},
        {"LoadInputData by name", [](Kinetra::Input& in) { return in.LoadInputData("Player1"); }},
        {"LoadInputData from a record",
         [](Kinetra::Input& in) {
             // Nothing is returned, so the row answers false itself to fit the table, and the
             // refusal shows only in the log count.
             in.LoadInputData(Kinetra::StandardInputData{});
             return false;
         }},
    };
    for (const Case& c : cases)
        for (auto [input, refusal] : {std::pair<Kinetra::Input*, const char*>{&buffer, kBufferRefusal}, {&multi, kMultiRefusal}}) {
            // A new capture for each call on each wrapper, so the count of one belongs to that
            // call alone.
            Host::LogCapture log;
            EXPECT_FALSE(c.call(*input)) << c.name;
            EXPECT_EQ(log.Count(refusal), 1) << c.name;
        }
    Host::LogCapture log;
    EXPECT_EQ(multi.GetKeyForType(KeyType::JUMP, 0), Kinetra::KeyCode::None);
    EXPECT_EQ(multi.GetAxisForType(KeyType::HORIZONTAL_AXIS), "NONE");
    // One refusal for each of the two reads above: a combination refuses to be asked for bindings
    // as well as to change them.
    EXPECT_EQ(log.Count(kMultiRefusal), 2);
    // The buffer has exactly one input behind it, so it can answer with that input's binding.
    EXPECT_EQ(buffer.GetAxisForType(KeyType::HORIZONTAL_AXIS), keys.GetAxisForType(KeyType::HORIZONTAL_AXIS))
        << "the buffer reads the wrapped bindings";
}

} // namespace
