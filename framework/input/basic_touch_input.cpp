/*
 * Answers a character's input queries from on-screen touch controls. Init resolves the configured
 * objects to touch axis and button components, and the query methods then read those components
 * afresh on each call. Axis press states come from comparing the current digital value with the
 * one saved by OnLateUpdate, so that save has to follow the frame's readers. Alternate axes and
 * rebinding have no backing here: those calls log an error and return a neutral value.
 */
#include "framework/input/basic_touch_input.hpp"

#include <string>

#include "framework/core/time_manager.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

// The order value of 2000 matters because OnLateUpdate overwrites the values that the axis states
// are compared with. The resolved references are not listed; Init derives them from the objects
// that are.
HOST_REGISTER(BasicTouchInput, "Kinetra::BasicTouchInput", HOST_ORDER(2000), HOST_BASE(Input), HOST_FIELD(horizontalAxisGo),
              HOST_FIELD(verticalAxisGo), HOST_FIELD(jumpButtonGo), HOST_FIELD(runButtonGo), HOST_FIELD(pauseButtonGo),
              HOST_FIELD(actionButtonGos));

namespace {

// Only the sign counts and there is no dead zone: 0.01 gives 1 and -0.01 gives -1.
int Digital(float value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// A new side is a new press, also when the axis swings straight across.
ButtonState AxisState(int last, int now) {
    // Going from -1 to 1 in one frame gives DOWN with no UP in between, so a reader can't count on
    // an UP for each DOWN.
    if ((now == 1 && last != 1) || (now == -1 && last != -1)) return ButtonState::DOWN;
    if (last != 0 && last == now) return ButtonState::HELD;
    if (last != 0 && now == 0) return ButtonState::UP;
    // Only 0 followed by 0 gets this far.
    return ButtonState::NONE;
}

// An empty reference reads as NONE, which is what lets optional buttons be left out without checks
// in the callers.
ButtonState StateOf(const Host::Ref<ITouchButton>& button) {
    ITouchButton* b = button.Get();
    return b ? b->ButtonState() : ButtonState::NONE;
}

float ValueOf(const Host::Ref<ITouchAxis>& axis) {
    ITouchAxis* a = axis.Get();
    return a ? a->Value() : 0.0f;
}

// Null covers both an unset object and an object without a T; Init tells the two apart where the
// control is optional.
template <class T>
T* Find(const Host::Ref<Host::GameObject>& object) {
    return object ? object->GetComponent<T>() : nullptr;
}

void NoAlternateAxis() { Host::Log::Error("BasicTouchInput does not support the alternate axis."); }
void NoConfiguration() { Host::Log::Error("BasicTouchInput does not allow for in game control configuration."); }

} // namespace

// Looked up on first use rather than in Init, so AnyKey doesn't depend on Init having run.
Host::Input& BasicTouchInput::Devices() {
    if (!devices_) devices_ = &GameObject().GetEngine().Service<Host::Input>();
    return *devices_;
}

void BasicTouchInput::Init() {
    actualHorizontalAxis.Reset(Find<ITouchAxis>(horizontalAxisGo));
    if (!actualHorizontalAxis) Host::Log::Warning("BasicTouchInput found no touch axis on the horizontal axis object");
    // Cleared before the check, so that running Init again after the object was unset drops the
    // old component. An unset object stays silent; one that is set but has no touch axis gets a
    // warning.
    actualVerticalAxis.Reset();
    if (verticalAxisGo) {
        actualVerticalAxis.Reset(Find<ITouchAxis>(verticalAxisGo));
        if (!actualVerticalAxis) Host::Log::Warning("BasicTouchInput found no touch axis on the vertical axis object");
    }
    // Required, like the horizontal axis; without it jump reads NONE rather than failing.
    actualJumpButton.Reset(Find<ITouchButton>(jumpButtonGo));
    if (!actualJumpButton) Host::Log::Warning("BasicTouchInput found no touch button on the jump button object");
    actualRunButton.Reset();
    if (runButtonGo) {
        actualRunButton.Reset(Find<ITouchButton>(runButtonGo));
        if (!actualRunButton) Host::Log::Warning("BasicTouchInput found no touch button on the run button object");
    }
    actualPauseButton.Reset();
    if (pauseButtonGo) {
        actualPauseButton.Reset(Find<ITouchButton>(pauseButtonGo));
        if (!actualPauseButton) Host::Log::Warning("BasicTouchInput found no touch button on the pause button object");
    }
    // One slot per configured entry, empty ones included, so that indices keep their meaning: with
    // entries A, empty, C, index 2 still reads C and index 1 reads NONE.
    actualActionButtons.assign(actionButtonGos.size(), {});
    for (size_t i = 0; i < actionButtonGos.size(); ++i) {
        if (!actionButtonGos[i]) continue;
        actualActionButtons[i].Reset(Find<ITouchButton>(actionButtonGos[i]));
        if (!actualActionButtons[i])
            Host::Log::Warning("BasicTouchInput found no touch button on action button " + std::to_string(i));
    }
}

void BasicTouchInput::OnLateUpdate() {
    // Pausing is handled here, by the input itself, and is skipped when there is no time manager.
    if (PauseButton() == ButtonState::DOWN)
        if (TimeManager* clock = TimeManager::Instance()) clock->TogglePause(false);
    // Saved last, as these are the values the next frame compares with. With 0 saved and the axis
    // at 0.4, the state is DOWN; once 1 is saved it becomes HELD. Saving before the readers ran
    // would make them miss the DOWN.
    lastDigitalHorizontalAxisState = HorizontalAxisDigital();
    lastDigitalVerticalAxisState = VerticalAxisDigital();
}

// ---------------------------------------------------------------- axes

float BasicTouchInput::HorizontalAxis() { return ValueOf(actualHorizontalAxis); }
int BasicTouchInput::HorizontalAxisDigital() { return Digital(HorizontalAxis()); }
// Doesn't change the saved value, so several readers in one frame get the same answer as long as
// the axis itself stays put.
ButtonState BasicTouchInput::HorizontalAxisState() {
    return AxisState(lastDigitalHorizontalAxisState, HorizontalAxisDigital());
}
float BasicTouchInput::VerticalAxis() { return ValueOf(actualVerticalAxis); }
int BasicTouchInput::VerticalAxisDigital() { return Digital(VerticalAxis()); }
ButtonState BasicTouchInput::VerticalAxisState() { return AxisState(lastDigitalVerticalAxisState, VerticalAxisDigital()); }

float BasicTouchInput::AltHorizontalAxis() {
    NoAlternateAxis();
    return 0;
}
// The digital and state variants log for themselves too, so a character that polls the alternate
// axes logs an error on each call.
int BasicTouchInput::AltHorizontalAxisDigital() {
    NoAlternateAxis();
    return 0;
}
ButtonState BasicTouchInput::AltHorizontalAxisState() {
    NoAlternateAxis();
    return ButtonState::NONE;
}
float BasicTouchInput::AltVerticalAxis() {
    NoAlternateAxis();
    return 0;
}
int BasicTouchInput::AltVerticalAxisDigital() {
    NoAlternateAxis();
    return 0;
}
ButtonState BasicTouchInput::AltVerticalAxisState() {
    NoAlternateAxis();
    return ButtonState::NONE;
}

// ---------------------------------------------------------------- buttons

ButtonState BasicTouchInput::JumpButton() { return StateOf(actualJumpButton); }
ButtonState BasicTouchInput::RunButton() { return StateOf(actualRunButton); }
ButtonState BasicTouchInput::PauseButton() { return StateOf(actualPauseButton); }
ButtonState BasicTouchInput::ActionButton() { return GetActionButtonState(0); }

// An index outside the list is an ordinary NONE without a message. Before Init the list is empty,
// so every index reads NONE.
ButtonState BasicTouchInput::GetActionButtonState(int buttonIndex) {
    if (buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= actualActionButtons.size()) return ButtonState::NONE;
    return StateOf(actualActionButtons[static_cast<size_t>(buttonIndex)]);
}

// Looks at the raw touches, so a tap anywhere counts, not just one on a configured button. A
// finger that stays down counts only while its phase is Began.
bool BasicTouchInput::AnyKey() {
    for (const Host::Touch& touch : Devices().Touches())
        if (touch.phase == Host::TouchPhase::Began) return true;
    return false;
}

// ---------------------------------------------------------------- configuration

bool BasicTouchInput::SetAxis(KeyType, const std::string&, bool) {
    NoConfiguration();
    return false;
}
bool BasicTouchInput::SetKey(KeyType, KeyCode) {
    NoConfiguration();
    return false;
}
bool BasicTouchInput::SetKey(KeyType, KeyCode, int) {
    NoConfiguration();
    return false;
}
KeyCode BasicTouchInput::GetKeyForType(KeyType, int) {
    NoConfiguration();
    return KeyCode::None;
}
// An empty string here, where BufferedInput and DisabledInput use "None" for an axis they can't
// name.
std::string BasicTouchInput::GetAxisForType(KeyType) {
    NoConfiguration();
    return {};
}
bool BasicTouchInput::SaveInputData() {
    NoConfiguration();
    return false;
}
bool BasicTouchInput::LoadInputData(const std::string&) {
    NoConfiguration();
    return false;
}
void BasicTouchInput::LoadInputData(const StandardInputData&) { NoConfiguration(); }

} // namespace Kinetra
