/*
 * Drives the input service with scripts and queued events and checks what game code reads from it
 * frame by frame. The usual order is to load a script or queue events, step the scene, and then
 * read keys, touches, axes or the pointer. Script loading reports a failure through its bool
 * result and an error text, and a script with a bad line leaves no input behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace {

std::string WriteScript(const std::string& name, const std::string& text) {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("torvik_input_" + name + ".txt");
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(p) << text;
    return p.string();
}

struct TouchSeen {
    int finger;
    Host::TouchPhase phase;
    Host::Vector2 position;
    Host::Vector2 delta;
};

struct FrameExpect {
    bool zDown, zHeld, zUp;
    std::vector<TouchSeen> touches;
};

TEST(ScriptedInput, YieldsKeyAndTouchPhasesFrameByFrame) {
    // Frame numbers need not rise from line to line: the touch line for frame 2 comes after the
    // key line for frame 3. A comment may stand alone or end a line.
    const std::string file = WriteScript("phases", R"(# a scripted run
1 key down Z
3 key up Z
2 touch down 0 100 200
3 touch move 0 110 200   # drags right
5 touch up 0
6 touch down 1 10 10
6 touch up 1             # a tap inside one frame
7 touch down 2 5 5
8 touch cancel 2
)");
    Host::TestScene scene;
    auto& input = scene.GetEngine().Service<Host::Input>();
    std::string error;
    ASSERT_TRUE(input.LoadScript(file, error)) << error;
    using P = Host::TouchPhase;
    // Frame 4 has no script line, so the finger reads Stationary with a zero delta; frame 3 has
    // the delta 110 - 100 = 10. The tap inside frame 6 is spread over two frames so that neither
    // end is lost: Began in 6 and Ended in 7, next to the new finger 2. Ended and Cancelled
    // touches are listed for one frame, at their last position.
    const std::vector<FrameExpect> frames = {
        /* 1 */ {true, true, false, {}},
        /* 2 */ {false, true, false, {{0, P::Began, {100, 200}, {0, 0}}}},
        /* 3 */ {false, false, true, {{0, P::Moved, {110, 200}, {10, 0}}}},
        /* 4 */ {false, false, false, {{0, P::Stationary, {110, 200}, {0, 0}}}},
        /* 5 */ {false, false, false, {{0, P::Ended, {110, 200}, {0, 0}}}},
        /* 6 */ {false, false, false, {{1, P::Began, {10, 10}, {0, 0}}}},
        /* 7 */ {false, false, false, {{1, P::Ended, {10, 10}, {0, 0}}, {2, P::Began, {5, 5}, {0, 0}}}},
        /* 8 */ {false, false, false, {{2, P::Cancelled, {5, 5}, {0, 0}}}},
        /* 9 */ {false, false, false, {}},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        scene.Step();
        const FrameExpect& e = frames[f];
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(input.GetKeyDown(Host::KeyCode::Z), e.zDown);
        EXPECT_EQ(input.GetKey(Host::KeyCode::Z), e.zHeld);
        EXPECT_EQ(input.GetKeyUp(Host::KeyCode::Z), e.zUp);
        // Fatal, because the loop below reads one touch for each expected entry.
        ASSERT_EQ(input.TouchCount(), static_cast<int>(e.touches.size()));
        for (size_t i = 0; i < e.touches.size(); ++i) {
            const Host::Touch& t = input.GetTouch(static_cast<int>(i));
            EXPECT_EQ(t.fingerId, e.touches[i].finger);
            EXPECT_EQ(t.phase, e.touches[i].phase);
            EXPECT_EQ(t.position, e.touches[i].position);
            EXPECT_EQ(t.deltaPosition, e.touches[i].delta);
        }
    }
    EXPECT_TRUE(input.ScriptFinished());
}

// A faulty script line and its message without the file name and line number, which the test puts
// in front.
struct BadLine {
    const char* line;
    const char* message;
};
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << b.line;
}

class ScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLineAndChangeNothing) {
    Host::TestScene scene;
    auto& input = scene.GetEngine().Service<Host::Input>();
    std::string error;
    EXPECT_FALSE(
        input.LoadScriptText(std::string("1 key down A\n") + GetParam().line + "\n", "script.txt", error));
    EXPECT_EQ(error, std::string("script.txt:2: ") + GetParam().message);
    // The first script line would press A in frame 1; that A stays up shows that one bad line
    // rejects the whole script, not just the rest of it.
    scene.Step();
    EXPECT_FALSE(input.GetKey(Host::KeyCode::A));
}

// The rows go through a line from left to right: frame number, device, action, then arguments. A
// nan counts as no coordinate, though number parsers can read it as a float. Tests are named by
// index because GoogleTest does not allow spaces or punctuation in a test name.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    testing::Values(BadLine{"0 key down A", "a line starts with its frame number (1 or more)"},
                    BadLine{"x key down A", "a line starts with its frame number (1 or more)"},
                    BadLine{"3", "a device (key, touch or axis) follows the frame number"},
                    BadLine{"3 mouse down", "unknown device 'mouse' (key, touch or axis)"},
                    BadLine{"3 key press A", "expected: <frame> key down|up <KeyName>"},
                    BadLine{"3 key down Banana", "unknown key 'Banana'"},
                    BadLine{"3 touch tap 0", "unknown touch action 'tap' (down, move, up or cancel)"},
                    BadLine{"3 touch down 12 1 1", "a finger id runs from 0 to 9"},
                    BadLine{"3 touch down 1 5", "touch down needs the pixel position: x y"},
                    BadLine{"3 touch up 1 5 5", "touch up takes only the finger id"},
                    BadLine{"3 pointer 5", "expected: <frame> pointer <x> <y> (pixels from the bottom-left)"},
                    BadLine{"3 pointer 5 nan", "expected: <frame> pointer <x> <y> (pixels from the bottom-left)"},
                    BadLine{"3 axis Joystick9Axis1 0.5", "unknown axis 'Joystick9Axis1'"},
                    BadLine{"3 axis Joystick1Axis1 2", "an axis value runs from -1 to 1"}),
    [](const testing::TestParamInfo<BadLine>& i) { return "Line" + std::to_string(i.index); });

TEST(ScriptedInput, ThePointerStaysWhereItLastMovedAndIsNoTouch) {
    Host::TestScene scene;
    auto& input = scene.GetEngine().Service<Host::Input>();
    std::string error;
    ASSERT_TRUE(input.LoadScriptText("2 pointer 640 360\n4 pointer 12.5 700\n", "pointer.txt", error)) << error;
    // Frame 1 comes before the first script line and reads the origin; frames 3 and 5 have no line
    // and keep the last position.
    const std::vector<Host::Vector2> seen = {{0, 0}, {640, 360}, {640, 360}, {12.5f, 700}, {12.5f, 700}};
    for (size_t frame = 0; frame < seen.size(); ++frame) {
        scene.Step();
        EXPECT_EQ(input.MousePosition(), seen[frame]) << "frame " << frame + 1;
        EXPECT_EQ(input.TouchCount(), 0) << "moving the pointer presses nothing";
    }
    input.QueuePointer({3, 4});
    scene.Step();
    // The extra parentheses are needed: the macro would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ(input.MousePosition(), (Host::Vector2{3, 4}));
}

TEST(ScriptedInput, AMissingFileIsAClearError) {
    Host::TestScene scene;
    std::string error;
    EXPECT_FALSE(scene.GetEngine().Service<Host::Input>().LoadScript("/nonexistent/input.txt", error));
    EXPECT_EQ(error, "cannot read the input script '/nonexistent/input.txt'");
}

TEST(ScriptedInput, AFolderIsRefusedLikeAMissingFile) {
    Host::TestScene scene;
    const std::string folder = std::filesystem::temp_directory_path().string();
    std::string error;
    EXPECT_FALSE(scene.GetEngine().Service<Host::Input>().LoadScript(folder, error));
    EXPECT_EQ(error, "the input script '" + folder + "' is a folder, not a file");
}

TEST(NamedAxes, KeysRampControllersSpeakAtOnce) {
    Host::TestScene scene;
    auto& input = scene.GetEngine().Service<Host::Input>();
    input.QueueKey(Host::KeyCode::RightArrow, true);
    scene.RunFor(0.2f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1);
    // 0.6 after 0.2 s is a climb of 3 per second; after 0.4 s that would make 1.2, but the value
    // stops at 1. The raw axis has no ramp.
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.6f, 1e-3);
    scene.RunFor(0.2f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);
    input.QueueKey(Host::KeyCode::LeftArrow, true); // both held: nothing
    scene.Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0);
    input.QueueKey(Host::KeyCode::RightArrow, false);
    input.QueueKey(Host::KeyCode::LeftArrow, false);
    input.QueueAxis(1, 2, 0.5f); // stick pushed down
    scene.Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Joystick1Axis2"), 0.5f);
    // Pushed down is positive on the device axis and negative on Vertical. The smoothed value is
    // there after one frame, where a key's ramp would have reached only 0.05.
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.5f);
    input.QueueAxis(1, 2, 0.1f); // inside the dead zone: keys speak again
    input.QueueKey(Host::KeyCode::W, true);
    scene.Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1);
}

TEST(NamedAxes, UnknownNamesReadZeroAndAreReportedOnce) {
    Host::TestScene scene;
    Host::LogCapture log;
    auto& input = scene.GetEngine().Service<Host::Input>();
    EXPECT_EQ(input.GetAxis("Sideways"), 0);
    EXPECT_EQ(input.GetAxis("Sideways"), 0);
    EXPECT_FALSE(input.GetButton("Teleport"));
    EXPECT_EQ(log.Count("Input axis 'Sideways' is not set up"), 1);
    EXPECT_EQ(log.Count("Input button 'Teleport' is not set up"), 1);
}

TEST(NamedButtons, FollowTheirKeysWithOneDownAndOneUpPerPress) {
    Host::TestScene scene;
    auto& input = scene.GetEngine().Service<Host::Input>();
    input.QueueKey(Host::KeyCode::Space, true);
    scene.Step();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.AnyKeyDown());
    // The button counts as held while at least one of its keys is, so a second key going down
    // makes no new press and letting go of the first makes no release.
    input.QueueKey(Host::KeyCode::JoystickButton0, true); // a second key of the same button
    scene.Step();
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    input.QueueKey(Host::KeyCode::Space, false);
    scene.Step();
    EXPECT_FALSE(input.GetButtonUp("Jump")); // still held on the pad
    input.QueueKey(Host::KeyCode::JoystickButton0, false);
    scene.Step();
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.AnyKey());
}

TEST(KeyCodes, NamesRoundTrip) {
    for (int i = 0; i < static_cast<int>(Host::KeyCode::Count); ++i) {
        // Needs key codes that run from 0 to Count without gaps; a name shared by two codes would
        // fail for one of them.
        auto k = static_cast<Host::KeyCode>(i);
        EXPECT_EQ(Host::KeyCodeFromName(Host::KeyCodeName(k)), k);
    }
    EXPECT_EQ(Host::KeyCodeName(Host::KeyCode::LeftArrow), "LeftArrow");
    // Case counts, and an unknown name gives an empty result.
    EXPECT_FALSE(Host::KeyCodeFromName("Leftarrow"));
}

} // namespace
