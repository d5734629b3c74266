// On-screen touch controls: buttons following fingers, the two-button axis, the touch input a
// character reads, and the exit button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/input/basic_touch_input.hpp"
#include "framework/core/hero_hooks.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/touch_button.hpp"
#include "framework/input/touch_button_exit.hpp"
#include "framework/input/two_button_touch_axis.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/render/camera.hpp"
#include "host/ui/ui_rect.hpp"
#include "support/character_fixture.hpp"

namespace {

using Kinetra::ButtonState;
using Kinetra::TouchButton;

// The hero as the touch buttons see it: whether the controls are on, and the jump sounds played.
struct TestHero : Kinetra::HeroHooks {
    // On by default, so a test that never mentions the controls gets working buttons. Tests flip
    // it between steps to switch the controls off or on partway through a press.
    bool controller = true;
    int jumpSounds = 0;
    bool IsController() const override { return controller; }
    void PlayJumpSound() override { ++jumpSounds; }
};

// A headless screen of 1280x720 pixels seen by a camera at the origin, 5 units half-height:
// 72 pixels per unit, the world origin at pixel (640, 360).
class TouchTest : public ::testing::Test {
protected:
    static constexpr float kPixelsPerUnit = 72;

    TouchTest() : engine(scene.GetEngine()), input(engine.Service<Host::Input>()) {
        auto& cam = scene.Create("Camera");
        // Buttons that set no inputCamera are looked up through the camera with this tag, so
        // without it the pixels from Px would not match the world buttons.
        cam.Tag("MainCamera");
        cam.Transform().Position({0, 0, -10});
        cam.AddComponent<Host::Camera>();
        Kinetra::HeroHooks::Register(&hero);
    }
    ~TouchTest() override {
        // The destructor body runs before the members are destroyed, so the registered pointer is
        // withdrawn while hero still exists. One test unregisters the hero itself, so this call
        // must also cope with a hero that is already gone from the hooks.
        Kinetra::HeroHooks::Unregister(&hero);
        // The pause is reached through static calls and not through this fixture's engine, so a
        // test that stops while paused would hand the pause on to the next one.
        if (Kinetra::TimeManager::Paused()) Kinetra::TimeManager::Instance()->UnPause(false);
    }

    // The pixel at a world point.
    static Host::Vector2 Px(float x, float y) { return {640 + x * kPixelsPerUnit, 360 + y * kPixelsPerUnit}; }

    // A world button: a 2x2 box centred on (x, y).
    TouchButton& WorldButton(const std::string& name, float x, float y, const std::string& type = "") {
        // The box reaches one unit each way: a button at (3, 0) covers x 2 to 4 and y -1 to 1, a
        // square of 144 pixels. The type is set after the component is added but before the first
        // Step.
        auto& o = scene.Create(name);
        o.Transform().Position({x, y, 0});
        o.AddComponent<Host::BoxCollider2D>().Size({2, 2});
        auto& b = o.AddComponent<TouchButton>();
        b.TypeBtn = type;
        return b;
    }
    // A UI button: a square of `size` canvas units, `offset` from the canvas centre.
    TouchButton& UIButton(const std::string& name, Host::Vector2 offset, float size = 100) {
        auto& o = scene.Create(name);
        o.AddComponent<Host::UIRect>().size = {size, size};
        o.Transform().LocalPosition({offset.x, offset.y, 0});
        return o.AddComponent<TouchButton>();
    }

    // Down, Move and Up just queue a touch; the buttons react when the next Step runs a frame.
    // Several calls before one Step therefore land in the same frame. The finger number is the
    // caller's choice and comes back in fingerId.
    void Down(int finger, Host::Vector2 at) { input.QueueTouch(finger, Host::TouchAction::Down, at); }
    void Move(int finger, Host::Vector2 at) { input.QueueTouch(finger, Host::TouchAction::Move, at); }
    void Up(int finger) { input.QueueTouch(finger, Host::TouchAction::Up); }
    void Step(int frames = 1) { scene.Step(frames); }

    static float Scale(const TouchButton& b) { return b.Transform().LocalScale().x; }

    // Members are initialised in declaration order, so scene must stay above engine, which is
    // taken from it, and engine above input, which is one of its services.
    Host::TestScene scene;
    Host::Engine& engine;
    Host::Input& input;
    TestHero hero;
};

// ---------------------------------------------------------------- buttons

TEST_F(TouchTest, APressIsDownForOneFrameHeldWhileTheFingerStaysThenUpForOneFrame) {
    auto& b = WorldButton("A", 0, 0);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);

    // Finger 3 instead of 0 shows that fingerId holds the touch's own number and not a position in
    // a list of touches.
    Down(3, Px(0.5f, 0.5f));
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::DOWN);
    EXPECT_EQ(b.fingerId, 3);
    EXPECT_EQ(b.Transform().LocalScale(), (Host::Vector3{1.1f, 1.1f, 1.1f}));

    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(b.ButtonState(), ButtonState::HELD) << "frame " << i;
    }
    Move(3, Px(-0.5f, 0)); // moving inside keeps it held
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    EXPECT_FLOAT_EQ(Scale(b), 1.1f);

    Up(3);
    // The release is complete in the UP frame itself: fingerId is already back at -1, meaning no
    // finger, and the scale is back at one. Nothing is left to undo in the NONE frame.
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::UP);
    EXPECT_EQ(b.fingerId, -1);
    EXPECT_EQ(b.Transform().LocalScale(), Host::Vector3::One());
    Step(); // the lifted finger is gone from the screen
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);
}

TEST_F(TouchTest, ATouchOutsideTheAreaOrOnAnotherButtonLeavesItAlone) {
    auto& a = WorldButton("A", -3, 0);
    auto& b = WorldButton("B", 3, 0);
    // B's top edge is at y 1, so this touch is 0.1 units inside it. Finger 1 at x 0 is two units
    // from A's right edge at -2 and from B's left edge at 2.
    Down(0, Px(3, 0.9f));
    Down(1, Px(0, 0)); // between the two
    Step();
    EXPECT_EQ(a.ButtonState(), ButtonState::NONE);
    EXPECT_EQ(b.ButtonState(), ButtonState::DOWN);
    EXPECT_FLOAT_EQ(Scale(a), 1);
}

struct SlideCase {
    // Also becomes the last part of the generated test name, so it may hold just letters, digits
    // and underscores and must differ between cases.
    const char* name;
    bool mustStart;
    std::vector<ButtonState> states; // frames: outside, slid in, stays, slid off, next
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in its output
// instead of a dump of the struct's bytes.
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

// TouchTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SlideOnto : public TouchTest, public ::testing::WithParamInterface<SlideCase> {};

// The finger lands at x -4, three units left of the box, slides to the centre, rests there, leaves
// to x 4 and rests again. One state is recorded after each of the five steps, so the order of the
// expected list is the order of the steps.
TEST_P(SlideOnto, AFingerSlidingInPressesOnlyWhenATouchNeedNotStartInside) {
    auto& b = WorldButton("A", 0, 0);
    b.touchMustStartInButton = GetParam().mustStart;
    std::vector<ButtonState> seen;
    Down(0, Px(-4, 0));
    Step();
    seen.push_back(b.ButtonState());
    Move(0, Px(0, 0));
    Step();
    seen.push_back(b.ButtonState());
    Step();
    seen.push_back(b.ButtonState());
    // Sliding off counts as a release although the finger is still on the screen: the free button
    // reads UP in this frame and NONE in the next.
    Move(0, Px(4, 0));
    Step();
    seen.push_back(b.ButtonState());
    Step();
    seen.push_back(b.ButtonState());
    EXPECT_EQ(seen, GetParam().states);
    EXPECT_FLOAT_EQ(Scale(b), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Touch, SlideOnto,
    ::testing::Values(
        SlideCase{"FromAnywhere", false, {ButtonState::NONE, ButtonState::DOWN, ButtonState::HELD, ButtonState::UP, ButtonState::NONE}},
        SlideCase{"MustStartInside", true, {ButtonState::NONE, ButtonState::NONE, ButtonState::NONE, ButtonState::NONE, ButtonState::NONE}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, AFingerThatBeganInsideStillHoldsAButtonThatNeedsTheTouchToStartThere) {
    auto& b = WorldButton("A", 0, 0);
    b.touchMustStartInButton = true;
    Down(0, Px(0, 0));
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::DOWN);
    Move(0, Px(0.5f, 0));
    Step(2);
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    Move(0, Px(4, 0));
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::UP);
    Move(0, Px(0, 0)); // back in, but this touch did not begin inside
    Step();
    // Once the finger has slid off, sliding back without lifting does not press the button again,
    // even though the finger first landed in the box.
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);
}

TEST_F(TouchTest, TwoFingersOnAButtonHoldItUntilTheLastOneLifts) {
    auto& b = WorldButton("A", 0, 0);
    Down(0, Px(-0.5f, 0));
    Step();
    Down(1, Px(0.5f, 0));
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    // The first finger keeps the button; a second one landing inside neither takes it over nor
    // causes a new DOWN.
    EXPECT_EQ(b.fingerId, 0);

    Up(0);
    Step();
    // The change from finger 0 to finger 1 happens within the frame of the lift. The state stays
    // HELD with no UP or DOWN between, so a reader of the button sees one unbroken press.
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    EXPECT_EQ(b.fingerId, 1);
    EXPECT_FLOAT_EQ(Scale(b), 1.1f);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);

    Up(1);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::UP);
    EXPECT_FLOAT_EQ(Scale(b), 1);
}

TEST_F(TouchTest, AFingerSlidingOffWhileAnotherStaysInsideHandsTheButtonOver) {
    auto& b = WorldButton("A", 0, 0);
    Down(0, Px(0, 0));
    Down(1, Px(0.5f, 0.5f));
    Step(2);
    // Both fingers went down in the same frame, and finger 0 has to be the one holding the button.
    // Otherwise moving it away would not test a handover, hence an assertion that stops the test.
    ASSERT_EQ(b.fingerId, 0);
    Move(0, Px(5, 0));
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    EXPECT_EQ(b.fingerId, 1);
}

TEST_F(TouchTest, ACancelledTouchReleasesTheButton) {
    auto& b = WorldButton("A", 0, 0);
    Down(0, Px(0, 0));
    Step(2);
    // A cancelled touch goes through the same steps as a lifted one: UP for one frame, then NONE.
    input.QueueTouch(0, Host::TouchAction::Cancel);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::UP);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);
}

TEST_F(TouchTest, ATapWithinOneFramePressesThenReleases) {
    auto& b = WorldButton("A", 0, 0);
    Down(0, Px(0, 0));
    // Both events are queued before a single Step. The button still spends one frame at DOWN and
    // shows UP in the next, so code that checks for DOWN once a frame does not miss a quick tap.
    Up(0);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::DOWN);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::UP);
}

TEST_F(TouchTest, TheAreaIsSeenThroughTheInputCamera) {
    auto& side = scene.Create("SideCamera");
    side.Transform().Position({20, 0, -10});
    // This camera is not tagged as the main one; a button uses it by naming it in inputCamera. The
    // centre pixel (640, 360) is world (0, 0) through the main camera and (20, 0) through this
    // one, so one finger presses both buttons.
    auto& sideCam = side.AddComponent<Host::Camera>();
    auto& near = WorldButton("Near", 0, 0);
    auto& far = WorldButton("Far", 20, 0);
    far.inputCamera = &sideCam;
    Down(0, Px(0, 0));
    Step();
    EXPECT_EQ(near.ButtonState(), ButtonState::DOWN); // through the main camera
    EXPECT_EQ(far.ButtonState(), ButtonState::DOWN);  // the same pixel, 20 units to the right
}

TEST_F(TouchTest, AUIButtonIsPressedInsideItsLaidOutRectangle) {
    auto& b = UIButton("Right", {400, -200}); // canvas x 990..1090, y 110..210; one pixel a unit
    // The rectangle's centre is at pixel (640 + 400, 360 - 200) = (1040, 160) and it reaches 50
    // pixels each way. 985 is thus five pixels short of the left edge at 990.
    Down(0, {985, 160});
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);
    Move(0, {1000, 120});
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::DOWN);
    Step(); // laid out 1.1 times larger about its centre: 985 is inside now
    // Pressed, the half width is 55 instead of 50, which moves the left edge from 990 to 985.
    // Pixel 986 lies outside the resting button but inside the pressed one, so this finger keeps
    // its hold.
    Move(0, {986, 160});
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    Up(0);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::UP);
}

TEST_F(TouchTest, AButtonWithNoAreaWarnsOnStartAndIsNeverPressed) {
    // The capture must exist before the first Step, because the warning is given when the
    // component starts. Two frames are run and one message is expected, so the warning does not
    // repeat each frame.
    Host::LogCapture log;
    auto& b = scene.Create("Bare").AddComponent<TouchButton>();
    Down(0, Px(0, 0));
    Step(2);
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);
    EXPECT_EQ(log.Count("TouchButton on 'Bare' has neither a 2D collider nor a UI rectangle: no touch can press it"), 1);
}

TEST_F(TouchTest, AJumpButtonPlaysTheJumpSoundOncePerPressInItsDownFrame) {
    auto& jump = WorldButton("Jump", 0, 0, "jump");
    auto& other = WorldButton("Other", 4, 0, "run");
    Down(0, Px(0, 0));
    Down(1, Px(4, 0));
    // Both buttons go down in this frame but one sound is counted, so the button of type "run"
    // adds none.
    Step();
    EXPECT_EQ(hero.jumpSounds, 1);
    Step(5);
    EXPECT_EQ(hero.jumpSounds, 1);
    Up(0);
    // Two frames take the button through UP to NONE, so the Down that follows is a separate press
    // and earns a second sound, even with the same finger number.
    Step(2);
    Down(0, Px(0, 0));
    Step();
    EXPECT_EQ(jump.ButtonState(), ButtonState::DOWN);
    EXPECT_EQ(hero.jumpSounds, 2);
    EXPECT_EQ(other.ButtonState(), ButtonState::HELD);
}

TEST_F(TouchTest, WithNoHeroRegisteredTheButtonsWorkAndPlayNothing) {
    // Withdraws the hero that the fixture registered. Its counter must then stay at 0 while the
    // button still reaches DOWN, so a press does not depend on a hero being there.
    Kinetra::HeroHooks::Unregister(&hero);
    auto& jump = WorldButton("Jump", 0, 0, "jump");
    Down(0, Px(0, 0));
    Step();
    EXPECT_EQ(jump.ButtonState(), ButtonState::DOWN);
    EXPECT_EQ(hero.jumpSounds, 0);
}

TEST_F(TouchTest, ButtonStateChangedCarriesTheStateAndIsNotRaisedByTheFrameStep) {
    auto& b = WorldButton("A", 0, 0);
    std::vector<ButtonState> raised;
    auto sub = b.ButtonStateChanged.Subscribe([&](Host::Object* sender, const Kinetra::ButtonEventArgs& e) {
        EXPECT_EQ(sender, &b);
        raised.push_back(e.State);
    });
    Down(0, Px(0, 0));
    Step();
    Up(0);
    Step();
    // The button has been through DOWN and UP by now and nothing was raised. The event comes from
    // calling OnButtonStateChanged, which passes on the state at that moment, here UP.
    EXPECT_TRUE(raised.empty());
    b.OnButtonStateChanged();
    EXPECT_EQ(raised, std::vector<ButtonState>{ButtonState::UP});
}

// ---------------------------------------------------------------- the hero's controls off

TEST_F(TouchTest, WithTheControlsOffAHeldButtonStaysHeldSilentAndTheSameSize) {
    auto& b = WorldButton("Jump", 0, 0, "jump");
    Down(0, Px(0, 0));
    Step(2);
    ASSERT_EQ(b.ButtonState(), ButtonState::HELD);
    hero.controller = false;
    Up(0);
    // The lift goes unseen while the controls are off, so the button keeps both its HELD state and
    // its pressed size instead of releasing.
    Step(3);
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    EXPECT_FLOAT_EQ(Scale(b), 1.1f);
    Down(1, Px(0, 0)); // a new press is not taken either
    Step(2);
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    EXPECT_EQ(hero.jumpSounds, 1);

    hero.controller = true; // the held finger is gone; finger 1 inside takes the button over
    Step();
    // Finger 1 takes over straight into HELD, without UP or DOWN. No new press begins, so the jump
    // sound stays at one.
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    EXPECT_EQ(b.fingerId, 1);
    EXPECT_EQ(hero.jumpSounds, 1);
}

TEST_F(TouchTest, WithTheControlsOffATouchNeverTurnsANewButtonDown) {
    auto& b = WorldButton("Jump", 0, 0, "jump");
    hero.controller = false;
    Down(0, Px(0, 0));
    Step(3);
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);
    // The finger is not even remembered while the controls are off. It is picked up when they come
    // back, and the DOWN frame and its sound happen then, three frames after the touch began.
    EXPECT_EQ(b.fingerId, -1);
    EXPECT_FLOAT_EQ(Scale(b), 1);
    EXPECT_EQ(hero.jumpSounds, 0);
    hero.controller = true; // the finger still inside presses it now
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::DOWN);
    EXPECT_EQ(hero.jumpSounds, 1);
}

TEST_F(TouchTest, WithTheControlsOffAPressStillMovesOnSoItCannotStickAtDownOrUp) {
    auto& b = WorldButton("A", 0, 0);
    Down(0, Px(0, 0));
    Step();
    ASSERT_EQ(b.ButtonState(), ButtonState::DOWN);
    hero.controller = false;
    // With the controls off, the one-frame states still run on: DOWN becomes HELD here and UP
    // becomes NONE below. If they froze, code reading the button would see a new press or release
    // in every frame.
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::HELD);

    hero.controller = true;
    Up(0);
    Step();
    ASSERT_EQ(b.ButtonState(), ButtonState::UP);
    hero.controller = false;
    Step();
    EXPECT_EQ(b.ButtonState(), ButtonState::NONE);
    EXPECT_FLOAT_EQ(Scale(b), 1);
}

// ---------------------------------------------------------------- the two-button axis

struct AxisCase {
    const char* name;
    bool left, right;
    // Expected in both the down frame and the held frame; the up frame must read 0 in every case.
    float value;
};
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoButtonAxis : public TouchTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(TwoButtonAxis, IsMinusOneOrOneForOneButtonAndZeroForBothOrNeither) {
    // The boxes cover x -5 to -3 and -2 to 0. They do not overlap, so one finger cannot press
    // both.
    auto& left = WorldButton("Left", -4, -3);
    auto& right = WorldButton("Right", -1, -3);
    auto& axis = scene.Create("Axis").AddComponent<Kinetra::TwoButtonTouchAxis>();
    // The axis is given the objects and finds the TouchButton on them itself, so these fields have
    // to be set before the first Step.
    axis.negativeButton = &left.GameObject();
    axis.positiveButton = &right.GameObject();
    if (GetParam().left) Down(0, Px(-4, -3));
    if (GetParam().right) Down(1, Px(-1, -3));
    Step();
    EXPECT_EQ(axis.Value(), GetParam().value) << "down frame";
    Step();
    EXPECT_EQ(axis.Value(), GetParam().value) << "held frame";
    // Both lifts are queued in every case, including for fingers that never went down. The axis
    // must read 0 already in the UP frame: DOWN and HELD count towards it, UP does not.
    Up(0);
    Up(1);
    Step();
    EXPECT_EQ(axis.Value(), 0) << "up frame";
}

INSTANTIATE_TEST_SUITE_P(Touch, TwoButtonAxis,
                         ::testing::Values(AxisCase{"Neither", false, false, 0}, AxisCase{"Left", true, false, -1},
                                           AxisCase{"Right", false, true, 1}, AxisCase{"Both", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, AnAxisMissingAButtonWarnsAndReadsTheOtherOne) {
    Host::LogCapture log;
    auto& right = WorldButton("Right", 0, 0);
    auto& axis = scene.Create("Axis").AddComponent<Kinetra::TwoButtonTouchAxis>();
    // This object exists but carries no TouchButton. The axis warns about that side and treats it
    // as not pressed, so the right button alone still gives 1.
    axis.negativeButton = &scene.Create("NoButton");
    axis.positiveButton = &right.GameObject();
    Down(0, Px(0, 0));
    Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Couldn't find the negative button for the touch axis"));
    EXPECT_FALSE(log.Contains("Couldn't find the positive button for the touch axis"));
    EXPECT_EQ(axis.Value(), 1);
}

// ---------------------------------------------------------------- the touch input

// Reads the input's axis states inside the frame, as a character does (the input stores the
// previous values at the end of the frame).
struct AxisReader : Host::Component {
    Host::Ref<Kinetra::Input> input;
    ButtonState horizontal = ButtonState::NONE, vertical = ButtonState::NONE;
    // An axis state comes from comparing the current value with the stored previous one. Read from
    // the test body after Step, the two would already be equal and a DOWN or UP could not be seen,
    // so the states are copied here during the frame.
    void OnUpdate() override {
        horizontal = input->HorizontalAxisState();
        vertical = input->VerticalAxisState();
    }
};

// Left, right, down, up, jump, run, pause and two action buttons along the bottom of the
// world, and the input reading them. The 2x2 buttons sit side by side at y -3.
class TouchInputTest : public TouchTest {
protected:
    // One number serves as the index into names and buttons, as the button's place along the row
    // and as the finger that presses it. The order must match the names array, and kAction1 must
    // stay last because it ends the loop that builds the buttons.
    enum Control { kLeft, kRight, kDown, kUp, kJump, kRun, kPause, kAction0, kAction1 };

    TouchInputTest() {
        const char* names[] = {"Left", "Right", "Down", "Up", "Jump", "Run", "Pause", "Action0", "Action1"};
        for (int i = 0; i <= kAction1; ++i) buttons.push_back(&WorldButton(names[i], X(i), -3).GameObject());
        // Axis looks its buttons up in the buttons vector, so it can be called once the loop above
        // has filled it.
        horizontal = &Axis("Horizontal", kLeft, kRight);
        vertical = &Axis("Vertical", kDown, kUp);
        input_ = &scene.Create("Input").AddComponent<Kinetra::BasicTouchInput>();
        input_->horizontalAxisGo = &horizontal->GameObject();
        input_->verticalAxisGo = &vertical->GameObject();
        input_->jumpButtonGo = buttons[kJump];
        input_->runButtonGo = buttons[kRun];
        input_->pauseButtonGo = buttons[kPause];
        input_->actionButtonGos = {buttons[kAction0], buttons[kAction1]};
        reader = &scene.Create("Reader").AddComponent<AxisReader>();
        reader->input = input_;
    }

    // Places the centres two units apart, from -8 for kLeft to 8 for kAction1. The last one is at
    // pixel 640 + 8 * 72 = 1216, still on the 1280-pixel screen.
    static float X(int control) { return -8 + 2 * static_cast<float>(control); }
    Kinetra::TwoButtonTouchAxis& Axis(const std::string& name, Control negative, Control positive) {
        auto& a = scene.Create(name).AddComponent<Kinetra::TwoButtonTouchAxis>();
        a.negativeButton = buttons[negative];
        a.positiveButton = buttons[positive];
        return a;
    }
    // Each control has its own finger, so Lift needs nothing but the control. A test that also
    // calls Down directly must avoid the number of a control it presses: finger 0 belongs to
    // kLeft.
    void Press(Control c) { Down(static_cast<int>(c), Px(X(c), -3)); }
    void Lift(Control c) { Up(static_cast<int>(c)); }

    std::vector<Host::GameObject*> buttons;
    Kinetra::TwoButtonTouchAxis* horizontal = nullptr;
    Kinetra::TwoButtonTouchAxis* vertical = nullptr;
    // The underscore keeps this apart from the base fixture's input, which is the engine service
    // the touches are queued on.
    Kinetra::BasicTouchInput* input_ = nullptr;
    AxisReader* reader = nullptr;
};

TEST_F(TouchInputTest, TheButtonsReadTheirTouchButtons) {
    Host::LogCapture log;
    Press(kJump);
    Press(kAction1);
    Step();
    EXPECT_EQ(input_->JumpButton(), ButtonState::DOWN);
    EXPECT_EQ(input_->RunButton(), ButtonState::NONE);
    // Action button 1 is down here, yet ActionButton reads NONE; it follows action button 0, as
    // the next frame shows. Indexes 2 and -1 lie outside the two-entry list and read NONE without
    // logging anything.
    EXPECT_EQ(input_->ActionButton(), ButtonState::NONE);
    EXPECT_EQ(input_->GetActionButtonState(1), ButtonState::DOWN);
    EXPECT_EQ(input_->GetActionButtonState(2), ButtonState::NONE);
    EXPECT_EQ(input_->GetActionButtonState(-1), ButtonState::NONE);
    Press(kRun);
    Press(kAction0);
    Step();
    EXPECT_EQ(input_->JumpButton(), ButtonState::HELD);
    EXPECT_EQ(input_->RunButton(), ButtonState::DOWN);
    EXPECT_EQ(input_->ActionButton(), ButtonState::DOWN);
    Lift(kJump);
    Step();
    EXPECT_EQ(input_->JumpButton(), ButtonState::UP);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TouchInputTest, AxisValuesAndStatesFrameByFrame) {
    struct Frame {
        std::vector<Control> press, lift;
        float value;
        int digital;
        ButtonState state;
    };
    // Each state follows from the value before and after: 0 to 1 is DOWN, 1 to 1 HELD, 1 to 0 UP
    // and 0 to 0 NONE. From -1 to 1 the axis never rests at 0, so there is no UP and the frame
    // counts as DOWN.
    const std::vector<Frame> frames = {
        {{kRight}, {}, 1, 1, ButtonState::DOWN},
        {{}, {}, 1, 1, ButtonState::HELD},
        {{kLeft}, {}, 0, 0, ButtonState::UP}, // both held cancel out
        {{}, {}, 0, 0, ButtonState::NONE},
        {{}, {kRight}, -1, -1, ButtonState::DOWN},
        {{kRight}, {kLeft}, 1, 1, ButtonState::DOWN}, // straight across is a new press
        {{}, {kRight}, 0, 0, ButtonState::UP},
        {{}, {}, 0, 0, ButtonState::NONE},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        for (Control c : frames[i].press) Press(c);
        for (Control c : frames[i].lift) Lift(c);
        Step();
        EXPECT_EQ(input_->HorizontalAxis(), frames[i].value) << "frame " << i;
        EXPECT_EQ(input_->HorizontalAxisDigital(), frames[i].digital) << "frame " << i;
        EXPECT_EQ(reader->horizontal, frames[i].state) << "frame " << i;
        // Guards against the horizontal buttons leaking into the vertical axis.
        EXPECT_EQ(input_->VerticalAxis(), 0) << "frame " << i;
    }
    Press(kUp);
    Step();
    EXPECT_EQ(input_->VerticalAxis(), 1);
    EXPECT_EQ(reader->vertical, ButtonState::DOWN);
    Step();
    EXPECT_EQ(reader->vertical, ButtonState::HELD);
    Lift(kUp);
    Press(kDown);
    Step();
    EXPECT_EQ(input_->VerticalAxisDigital(), -1);
    EXPECT_EQ(reader->vertical, ButtonState::DOWN);
}

TEST_F(TouchInputTest, ThePauseButtonTogglesThePauseOnceAtTheEndOfItsDownFrame) {
    // Two samples are taken per press: after the down frame and three held frames later. The first
    // press gives true, true and the second false, false, so holding the button does not toggle
    // again.
    std::vector<bool> paused;
    for (int i = 0; i < 2; ++i) {
        Press(kPause);
        Step();
        paused.push_back(Kinetra::TimeManager::Paused());
        Step(3);
        paused.push_back(Kinetra::TimeManager::Paused());
        Lift(kPause);
        // On the first pass these frames run while the game is paused. The button has to reach
        // NONE even then, or the second press could not lift the pause.
        Step(2);
    }
    EXPECT_EQ(paused, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(engine.TimeScale(), 1);
}

TEST_F(TouchInputTest, AnyKeyIsTrueOnlyInTheFrameATouchBegins) {
    std::vector<bool> any;
    Down(0, Px(6, 4)); // on no button
    Step();
    any.push_back(input_->AnyKey());
    Step();
    any.push_back(input_->AnyKey());
    // Finger 0 is still on the screen, so this sample shows that a further touch counts as a new
    // key. Neither a resting finger nor the lift below does.
    Press(kJump);
    Step();
    any.push_back(input_->AnyKey());
    Up(0);
    Step();
    any.push_back(input_->AnyKey());
    EXPECT_EQ(any, (std::vector<bool>{true, false, true, false}));
}

TEST_F(TouchInputTest, TheAlternateAxesAndConfigurationAreRefusedWithAnError) {
    // Lets the components start before the capture begins, so the log holds just what the calls
    // below write. The final loop relies on this, as it requires every captured line to be an
    // error.
    Step();
    Host::LogCapture log;
    EXPECT_EQ(input_->AltHorizontalAxis(), 0);
    EXPECT_EQ(input_->AltHorizontalAxisDigital(), 0);
    EXPECT_EQ(input_->AltHorizontalAxisState(), ButtonState::NONE);
    EXPECT_EQ(input_->AltVerticalAxis(), 0);
    EXPECT_EQ(input_->AltVerticalAxisDigital(), 0);
    EXPECT_EQ(input_->AltVerticalAxisState(), ButtonState::NONE);
    EXPECT_EQ(log.Count("BasicTouchInput does not support the alternate axis."), 6);

    EXPECT_FALSE(input_->SetAxis(KeyType::HORIZONTAL_AXIS, "Joystick1Axis1", false));
    EXPECT_FALSE(input_->SetKey(KeyType::JUMP, Kinetra::KeyCode::Z));
    EXPECT_FALSE(input_->SetKey(KeyType::ACTION, Kinetra::KeyCode::P, 0));
    EXPECT_EQ(input_->GetKeyForType(KeyType::JUMP, 0), Kinetra::KeyCode::None);
    EXPECT_EQ(input_->GetAxisForType(KeyType::HORIZONTAL_AXIS), "");
    EXPECT_FALSE(input_->SaveInputData());
    EXPECT_FALSE(input_->LoadInputData("Player1"));
    // One error for each of the seven calls above. The setters, save and load return false, and
    // the two getters return an empty answer: None for a key and an empty string for an axis.
    EXPECT_EQ(log.Count("BasicTouchInput does not allow for in game control configuration."), 7);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, Host::LogLevel::Error) << line.text;
}

TEST_F(TouchTest, MissingTouchControlsWarnOnStartAndReadAsIdle) {
    Host::LogCapture log;
    auto& jump = WorldButton("Jump", 0, 0);
    auto& in = scene.Create("Input").AddComponent<Kinetra::BasicTouchInput>();
    auto& plain = scene.Create("Plain");
    in.horizontalAxisGo = &plain;
    in.verticalAxisGo = &plain;
    in.jumpButtonGo = &jump.GameObject();
    in.runButtonGo = &plain;
    // The three entries show the three outcomes: an empty reference reads NONE with no warning, a
    // real button works even though it also serves as the jump button, and an object without a
    // TouchButton warns with its index, 2.
    in.actionButtonGos = {Host::Ref<Host::GameObject>{}, &jump.GameObject(), &plain};
    Down(0, Px(0, 0));
    Step();
    const std::vector<std::string> expected = {
        "BasicTouchInput found no touch axis on the horizontal axis object",
        "BasicTouchInput found no touch axis on the vertical axis object",
        "BasicTouchInput found no touch button on the run button object",
        "BasicTouchInput found no touch button on action button 2",
    };
    std::vector<std::string> warnings;
    for (const auto& line : log.Lines())
        if (line.level == Host::LogLevel::Warning) warnings.push_back(line.text);
    // Compares the whole list, so the order counts and an extra warning fails the test. The pause
    // button is left unset and does not appear, so leaving it out is allowed silently.
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(in.HorizontalAxis(), 0);
    EXPECT_EQ(in.HorizontalAxisState(), ButtonState::NONE);
    EXPECT_EQ(in.RunButton(), ButtonState::NONE);
    EXPECT_EQ(in.PauseButton(), ButtonState::NONE);
    EXPECT_EQ(in.GetActionButtonState(0), ButtonState::NONE);
    EXPECT_EQ(in.GetActionButtonState(1), ButtonState::DOWN);
    EXPECT_EQ(in.GetActionButtonState(2), ButtonState::NONE);
    EXPECT_EQ(in.JumpButton(), ButtonState::DOWN);
}

TEST_F(TouchTest, AMissingJumpButtonWarnsAndReadsNone) {
    Host::LogCapture log;
    auto& in = scene.Create("Input").AddComponent<Kinetra::BasicTouchInput>();
    Step();
    // Unlike the pause button, a jump button that was never assigned does bring a warning. The
    // other fields are unset too, so the test looks for this one message and not for an exact
    // list.
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "BasicTouchInput found no touch button on the jump button object"));
    EXPECT_EQ(in.JumpButton(), ButtonState::NONE);
}

// ---------------------------------------------------------------- a character on touch controls

// A character on a long floor steered by on-screen UI buttons at the bottom of the canvas.
class TouchCharacter : public TouchTest {
protected:
    TouchCharacter() {
        TestSupport::BuildRows(engine, {"##############################"});
        hero_ = TestSupport::MakeCharacter(engine, {3, 1});
        left = &UIButton("Left", {-540, -260});
        right = &UIButton("Right", {-400, -260});
        jump = &UIButton("Jump", {540, -260});
        jump->TypeBtn = "jump";
        auto& axis = scene.Create("Axis").AddComponent<Kinetra::TwoButtonTouchAxis>();
        axis.negativeButton = &left->GameObject();
        axis.positiveButton = &right->GameObject();
        auto& touch = hero_.object->AddComponent<Kinetra::BasicTouchInput>();
        touch.horizontalAxisGo = &axis.GameObject();
        touch.jumpButtonGo = &jump->GameObject();
        hero_.character->input = &touch;
        // The objects are fully wired before any frame runs, so the axis and the touch input find
        // their buttons when they start. The tests below then begin with the feet at height 1.
        Step(20); // start and settle on the floor
    }
    // Worked out from the offsets in the constructor: Left is at (640 - 540, 360 - 260) = (100,
    // 100). Moving a button there means changing its pixel here.
    static constexpr Host::Vector2 kLeftPx{100, 100}, kRightPx{240, 100}, kJumpPx{1180, 100};
    float X() const { return hero_.object->Transform().Position().x; }
    float Feet() const { return TestSupport::FeetY(hero_); }

    // The character that moves in the world. The base fixture's hero is a different object: the
    // hooks that switch the controls and count the jump sounds.
    TestSupport::TestCharacter hero_;
    TouchButton* left = nullptr;
    TouchButton* right = nullptr;
    TouchButton* jump = nullptr;
};

TEST_F(TouchCharacter, WalksWhileADirectionIsHeldAndStopsOnRelease) {
    const float start = X();
    ASSERT_NEAR(Feet(), 1, 1e-3);
    Down(0, kRightPx);
    Step(30); // half a second at 5 units per second
    const float walked = X() - start;
    EXPECT_NEAR(walked, 2.5f, 0.2f);
    Up(0);
    // Gives the character time to come to rest before its position is taken; the ten frames after
    // that must not move it at all.
    Step(10);
    const float stopped = X();
    Step(10);
    EXPECT_FLOAT_EQ(X(), stopped);
    Down(1, kLeftPx);
    Step(30);
    EXPECT_LT(X(), stopped - 2);
    EXPECT_NEAR(Feet(), 1, 1e-3);
}

TEST_F(TouchCharacter, JumpsOncePerPressAndLandsWhileTheButtonIsStillHeld) {
    Down(2, kJumpPx);
    Step(10);
    EXPECT_GT(Feet(), 1.5f);
    EXPECT_EQ(hero.jumpSounds, 1);
    Step(120); // held: no second jump on landing
    EXPECT_NEAR(Feet(), 1, 1e-3);
    EXPECT_EQ(jump->ButtonState(), ButtonState::HELD);
    Up(2);
    // One frame for UP and one for NONE, so the next Down starts a fresh press and a second jump.
    Step(2);
    Down(2, kJumpPx);
    Step(10);
    EXPECT_GT(Feet(), 1.5f);
    EXPECT_EQ(hero.jumpSounds, 2);
}

TEST_F(TouchCharacter, NoJumpWhileTheHerosControlsAreOff) {
    hero.controller = false;
    Down(2, kJumpPx);
    Step(30);
    // With the controls off the button never reaches DOWN, so the character gets no jump and the
    // hero no sound.
    EXPECT_NEAR(Feet(), 1, 1e-3);
    EXPECT_EQ(hero.jumpSounds, 0);
}

// ---------------------------------------------------------------- the exit button

TEST_F(TouchTest, ReleasingAnExitButtonWarnsEveryCharacterAndLoadsItsScene) {
    engine.RegisterScene("Menu", [](Host::Engine& e) { e.CreateObject("MenuRoot"); });
    // Both characters stand far outside the view, which ends about 8.9 units from the origin, so
    // the touch at the centre meets the exit button alone.
    auto hero1 = TestSupport::MakeCharacter(engine, {20, 1});
    auto hero2 = TestSupport::MakeCharacter(engine, {30, 1});
    std::vector<std::string> told;
    auto s1 = hero1.character->WillExitScene.Subscribe(
        [&](Host::Object*, const Kinetra::SceneEventArgs& e) { told.push_back("1:" + e.PreviousScene + ">" + e.NewScene); });
    auto s2 = hero2.character->WillExitScene.Subscribe(
        [&](Host::Object*, const Kinetra::SceneEventArgs& e) { told.push_back("2:" + e.PreviousScene + ">" + e.NewScene); });

    // Built by hand because WorldButton would add a plain TouchButton. No position is set, and the
    // touch is aimed at the world origin.
    auto& o = scene.Create("Exit");
    o.AddComponent<Host::BoxCollider2D>().Size({2, 2});
    o.AddComponent<Kinetra::TouchButtonExit>().sceneToLoad = "Menu";
    Down(0, Px(0, 0));
    Step(3);
    // Three frames of holding change nothing: the exit acts on the release. In the single frame
    // after Up, both characters are told, in the order they were made, and the new scene is
    // active.
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(engine.ActiveSceneName(), "Test");
    Up(0);
    Step();
    EXPECT_EQ(told, (std::vector<std::string>{"1:Test>Menu", "2:Test>Menu"}));
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    EXPECT_NE(engine.Find("MenuRoot"), nullptr);
}

TEST_F(TouchTest, TheExitButtonIsRegisteredWithItsSceneField) {
    auto& o = scene.Create("Exit");
    // Adding the component by its class name needs the class to be registered, which a typed
    // AddComponent call would not show.
    auto* c = o.AddComponent("Kinetra::TouchButtonExit");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(dynamic_cast<TouchButton*>(c), nullptr);
    const Host::ClassInfo* owner = nullptr;
    EXPECT_NE(c->Class().FindField("sceneToLoad", &owner), nullptr);
    // This field and TypeBtn are set on plain TouchButtons elsewhere in these tests, so the lookup
    // has to reach inherited fields as well as the exit button's own sceneToLoad.
    EXPECT_NE(c->Class().FindField("touchMustStartInButton", &owner), nullptr);
    EXPECT_NE(c->Class().FindField("TypeBtn", &owner), nullptr);
}

} // namespace
