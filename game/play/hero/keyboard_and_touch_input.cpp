/*
 * Merges two input sources into one. Axis and button methods are generated by two macros, one for
 * each merging rule, so methods of a kind behave alike. Either source may be missing and then
 * counts as at rest. Calls that bind, save or load keys go to the keyboard alone and report
 * failure or an empty result without one.
 */
#include "game/play/hero/keyboard_and_touch_input.hpp"

#include "host/core/registry.hpp"

using Kinetra::ButtonState;

HOST_REGISTER(KeyboardAndTouchInput, "KeyboardAndTouchInput", HOST_BASE(Kinetra::Input), HOST_FIELD(keyboard),
              HOST_FIELD(touch));

namespace {

// Orders the states for comparison; anything not listed, NONE included, ranks lowest.
int Rank(ButtonState s) {
    switch (s) {
    case ButtonState::DOWN: return 3;
    case ButtonState::HELD: return 2;
    case ButtonState::UP: return 1;
    default: return 0;
    }
}

// On a tie the first state is kept, which changes nothing because equal ranks of the listed states
// are the same state.
ButtonState Stronger(ButtonState a, ButtonState b) { return Rank(b) > Rank(a) ? b : a; }

} // namespace

// Sources are not added together: keys at 0.3 and touch at -1 give 0.3. Touch is read when the
// keyboard value is exactly zero, so the smallest keyboard deflection wins.
#define KT_AXIS(Name, Type)                                                    \
    Type KeyboardAndTouchInput::Name() {                                       \
        Type k = keyboard ? keyboard->Name() : Type{};                         \
        if (k != Type{} || !touch) return k;                                   \
        return touch->Name();                                                  \
    }
// Both sources are read, so a key HELD while touch goes DOWN reports DOWN, and a touch going UP
// while the key is HELD reports HELD.
#define KT_BUTTON(Name)                                                        \
    ButtonState KeyboardAndTouchInput::Name() {                                \
        ButtonState k = keyboard ? keyboard->Name() : ButtonState::NONE;       \
        return touch ? Stronger(k, touch->Name()) : k;                         \
    }

// The type must match the header's declaration; it also decides the zero that counts as rest.
KT_AXIS(HorizontalAxis, float)
KT_AXIS(HorizontalAxisDigital, int)
KT_AXIS(VerticalAxis, float)
KT_AXIS(VerticalAxisDigital, int)
KT_AXIS(AltHorizontalAxis, float)
KT_AXIS(AltHorizontalAxisDigital, int)
KT_AXIS(AltVerticalAxis, float)
KT_AXIS(AltVerticalAxisDigital, int)
KT_BUTTON(HorizontalAxisState)
KT_BUTTON(VerticalAxisState)
KT_BUTTON(AltHorizontalAxisState)
KT_BUTTON(AltVerticalAxisState)
KT_BUTTON(JumpButton)
KT_BUTTON(RunButton)
KT_BUTTON(PauseButton)
KT_BUTTON(ActionButton)

ButtonState KeyboardAndTouchInput::GetActionButtonState(int buttonIndex) {
    // Same rule as KT_BUTTON, written out because this method takes an argument.
    ButtonState k = keyboard ? keyboard->GetActionButtonState(buttonIndex) : ButtonState::NONE;
    return touch ? Stronger(k, touch->GetActionButtonState(buttonIndex)) : k;
}

// Touch is not asked when the keyboard already reports a key.
bool KeyboardAndTouchInput::AnyKey() { return (keyboard && keyboard->AnyKey()) || (touch && touch->AnyKey()); }

bool KeyboardAndTouchInput::SetAxis(KeyType type, const std::string& axis, bool reverseAxis) {
    // False means either that there is no keyboard input or that it refused the binding.
    return keyboard && keyboard->SetAxis(type, axis, reverseAxis);
}
bool KeyboardAndTouchInput::SetKey(KeyType type, Kinetra::KeyCode keyCode) {
    return keyboard && keyboard->SetKey(type, keyCode);
}
bool KeyboardAndTouchInput::SetKey(KeyType type, Kinetra::KeyCode keyCode, int keyNumber) {
    return keyboard && keyboard->SetKey(type, keyCode, keyNumber);
}
Kinetra::KeyCode KeyboardAndTouchInput::GetKeyForType(KeyType type, int keyNumber) {
    return keyboard ? keyboard->GetKeyForType(type, keyNumber) : Kinetra::KeyCode::None;
}
std::string KeyboardAndTouchInput::GetAxisForType(KeyType type) {
    return keyboard ? keyboard->GetAxisForType(type) : std::string();
}
bool KeyboardAndTouchInput::SaveInputData() { return keyboard && keyboard->SaveInputData(); }
bool KeyboardAndTouchInput::LoadInputData(const std::string& dataName) {
    return keyboard && keyboard->LoadInputData(dataName);
}
void KeyboardAndTouchInput::LoadInputData(const Kinetra::StandardInputData& data) {
    // This overload returns nothing, so without a keyboard the data is silently dropped.
    if (keyboard) keyboard->LoadInputData(data);
}
