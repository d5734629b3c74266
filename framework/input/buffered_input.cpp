/*
 * Sits between a character and another input and holds button presses over for a short time.
 * CheckButtons runs once per update, reads the wrapped input and keeps one countdown per buffered
 * button; the button queries answer DOWN while their countdown is above zero and otherwise ask the
 * wrapped input. Each read of the wrapped input goes through Through, which also stops inputs that
 * wrap each other from recursing. Init has to run first, since it finds the wrapped input and
 * sizes the action timers.
 */
#include "framework/input/buffered_input.hpp"

#include <optional>

#include "framework/core/time_manager.hpp"
#include "framework/input/detail/read_scope.hpp"
#include "framework/input/multi_input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

// The countdowns are not listed, as they are running state and not configuration.
HOST_REGISTER(BufferedInput, "Kinetra::BufferedInput", HOST_ORDER(-200), HOST_BASE(Input), HOST_FIELD(input),
              HOST_FIELD(jumpBufferTime), HOST_FIELD(runBufferTime), HOST_FIELD(actionButtonBufferTimes));

namespace {
void Refuse() { Host::Log::Warning("BufferedInput should not be updated directly, update the underlying input implementation."); }

// A window that runs: counted down by `dt`, restarted by a press.
void Advance(float& timer, float bufferTime, float dt, bool pressed) {
    // Counting down comes before the restart, so a fresh press gets its full window. With a buffer
    // of 0.15 and frames of 0.1, the timer reads 0.15, then 0.05, then -0.05: DOWN in the press
    // frame and the next one. A buffer of 0 never starts the timer.
    if (timer > 0) timer -= dt;
    if (bufferTime > 0 && pressed) timer = bufferTime;
}
} // namespace

template <class R, class Read>
R BufferedInput::Through(Read read) {
    // The mark lasts until the read returns. If A wraps B and B wraps A, the second call into A
    // finds it set and gets R{}, which B passes back; only the outer scope clears the mark.
    detail::ReadScope scope(reading_);
    Kinetra::Input* wrapped = input.Get();
    if (!scope.Entered() || !wrapped || wrapped == this) return R{};
    return read(*wrapped);
}

void BufferedInput::Init() {
    // An input that is already set is kept. Otherwise a MultiInput wins wherever it stands in the
    // list, and only without one is the first other input taken.
    if (!input) {
        const std::vector<Kinetra::Input*> found = GetComponentsInChildren<Kinetra::Input>();
        for (Kinetra::Input* in : found)
            if (dynamic_cast<MultiInput*>(in)) {
                input = in;
                break;
            }
        // The search can return this object as well, which must not become its own source.
        if (!input)
            for (Kinetra::Input* in : found)
                if (in != this) {
                    input = in;
                    break;
                }
        if (!input) Host::Log::Warning("A BufferedInput must have an input defined or an input as a child.");
    }
    // Sized here and not in CheckButtons, so a buffer time added later has no countdown until Init
    // runs again. Running it again also ends any open action window.
    actionButtonTimers.assign(actionButtonBufferTimes.size(), 0.0f);
}

void BufferedInput::CheckButtons() {
    const float dt = TimeManager::FrameTime();
    // Asks the wrapped input and not this object's JumpButton, which answers DOWN during the
    // window and would restart the timer forever.
    const bool jump = Through<bool>([](Kinetra::Input& in) { return in.JumpButton() == ButtonState::DOWN; });
    Advance(jumpButtonTimer, jumpBufferTime, dt, jump);
    const bool run = Through<bool>([](Kinetra::Input& in) { return in.RunButton() == ButtonState::DOWN; });
    Advance(runButtonTimer, runBufferTime, dt, run);
    // Both sizes are checked because the two lists are public and can differ in length after Init.
    for (size_t i = 0; i < actionButtonTimers.size() && i < actionButtonBufferTimes.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool pressed =
            Through<bool>([index](Kinetra::Input& in) { return in.GetActionButtonState(index) == ButtonState::DOWN; });
        Advance(actionButtonTimers[i], actionButtonBufferTimes[i], dt, pressed);
    }
}

// ---------------------------------------------------------------- buffered buttons

ButtonState BufferedInput::JumpButton() {
    if (jumpButtonTimer > 0) return ButtonState::DOWN;
    return Through<ButtonState>([](Kinetra::Input& in) { return in.JumpButton(); });
}

ButtonState BufferedInput::RunButton() {
    if (runButtonTimer > 0) return ButtonState::DOWN;
    return Through<ButtonState>([](Kinetra::Input& in) { return in.RunButton(); });
}

ButtonState BufferedInput::ActionButton() {
    // Shares the countdown of action index 0, but outside the window it asks for the wrapped
    // input's own ActionButton, not its index 0.
    if (!actionButtonTimers.empty() && actionButtonTimers.front() > 0) return ButtonState::DOWN;
    return Through<ButtonState>([](Kinetra::Input& in) { return in.ActionButton(); });
}

ButtonState BufferedInput::GetActionButtonState(int buttonIndex) {
    // The index is compared as signed, so a negative one falls through to the wrapped input
    // instead of turning into a huge offset.
    if (buttonIndex >= 0 && buttonIndex < static_cast<int>(actionButtonTimers.size()) &&
        actionButtonTimers[static_cast<size_t>(buttonIndex)] > 0)
        return ButtonState::DOWN;
    return Through<ButtonState>([buttonIndex](Kinetra::Input& in) { return in.GetActionButtonState(buttonIndex); });
}

// ---------------------------------------------------------------- passed through

float BufferedInput::HorizontalAxis() { return Through<float>([](Kinetra::Input& in) { return in.HorizontalAxis(); }); }
int BufferedInput::HorizontalAxisDigital() { return Through<int>([](Kinetra::Input& in) { return in.HorizontalAxisDigital(); }); }
ButtonState BufferedInput::HorizontalAxisState() {
    return Through<ButtonState>([](Kinetra::Input& in) { return in.HorizontalAxisState(); });
}
float BufferedInput::VerticalAxis() { return Through<float>([](Kinetra::Input& in) { return in.VerticalAxis(); }); }
int BufferedInput::VerticalAxisDigital() { return Through<int>([](Kinetra::Input& in) { return in.VerticalAxisDigital(); }); }
ButtonState BufferedInput::VerticalAxisState() {
    return Through<ButtonState>([](Kinetra::Input& in) { return in.VerticalAxisState(); });
}
float BufferedInput::AltHorizontalAxis() { return Through<float>([](Kinetra::Input& in) { return in.AltHorizontalAxis(); }); }
int BufferedInput::AltHorizontalAxisDigital() {
    return Through<int>([](Kinetra::Input& in) { return in.AltHorizontalAxisDigital(); });
}
ButtonState BufferedInput::AltHorizontalAxisState() {
    return Through<ButtonState>([](Kinetra::Input& in) { return in.AltHorizontalAxisState(); });
}
float BufferedInput::AltVerticalAxis() { return Through<float>([](Kinetra::Input& in) { return in.AltVerticalAxis(); }); }
int BufferedInput::AltVerticalAxisDigital() {
    return Through<int>([](Kinetra::Input& in) { return in.AltVerticalAxisDigital(); });
}
ButtonState BufferedInput::AltVerticalAxisState() {
    return Through<ButtonState>([](Kinetra::Input& in) { return in.AltVerticalAxisState(); });
}
// Not buffered: a reader that toggles pause on DOWN would toggle again in each frame of a window.
ButtonState BufferedInput::PauseButton() { return Through<ButtonState>([](Kinetra::Input& in) { return in.PauseButton(); }); }
bool BufferedInput::AnyKey() { return Through<bool>([](Kinetra::Input& in) { return in.AnyKey(); }); }
// Reading the configuration is passed on; only changing, saving and loading it are refused.
KeyCode BufferedInput::GetKeyForType(KeyType type, int keyNumber) {
    return Through<KeyCode>([&](Kinetra::Input& in) { return in.GetKeyForType(type, keyNumber); });
}
std::string BufferedInput::GetAxisForType(KeyType type) {
    // The optional separates "no input could be read" from an answer that is an empty string; only
    // the first becomes "None".
    std::optional<std::string> axis =
        Through<std::optional<std::string>>([&](Kinetra::Input& in) { return in.GetAxisForType(type); });
    return axis ? *axis : "None";
}

// ---------------------------------------------------------------- refused

bool BufferedInput::SetAxis(KeyType, const std::string&, bool) {
    Refuse();
    return false;
}
bool BufferedInput::SetKey(KeyType, KeyCode) {
    Refuse();
    return false;
}
bool BufferedInput::SetKey(KeyType, KeyCode, int) {
    Refuse();
    return false;
}
// Nothing reaches the wrapped input, and false tells the caller that nothing was saved.
bool BufferedInput::SaveInputData() {
    Refuse();
    return false;
}
bool BufferedInput::LoadInputData(const std::string&) {
    Refuse();
    return false;
}
// This overload returns nothing, so the warning is the only sign that the data was ignored.
void BufferedInput::LoadInputData(const StandardInputData&) { Refuse(); }

} // namespace Kinetra
