/*
 * Turns controller axes and bound keys into the axis and button values of the input contract, and
 * lets the bindings be changed, saved and loaded. The main axes try the controller first and fall
 * back to a pair of keys, while the alternate axes read the controller alone. The axis states need
 * the digital value of the frame before, which OnLateUpdate records once per frame. Bindings live
 * in plain fields that the read methods consult on each call, so a change by SetAxis, SetKey or a
 * load takes effect at the next read. Saving and loading pass through a StandardInputData
 * snapshot, kept as XML text in the player settings.
 */
#include "framework/input/standard_input.hpp"

#include <algorithm>
#include <cctype>

#include "framework/core/time_manager.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/storage/player_settings.hpp"

namespace Kinetra {

HOST_REGISTER(StandardInput, "Kinetra::StandardInput", HOST_ORDER(2000), HOST_BASE(Input), HOST_FIELD(dataToLoad),
              HOST_FIELD(enableController), HOST_FIELD(enableKeyboard), HOST_FIELD(horizontalAxisName),
              HOST_FIELD(reverseHorizontalAxis), HOST_FIELD(digitalHorizontalThreshold),
              HOST_FIELD(verticalAxisName), HOST_FIELD(reverseVerticalAxis),
              HOST_FIELD(digitalVerticalThreshold), HOST_FIELD(altHorizontalAxisName),
              HOST_FIELD(reverseAltHorizontalAxis), HOST_FIELD(digitalAltHorizontalThreshold),
              HOST_FIELD(altVerticalAxisName), HOST_FIELD(reverseAltVerticalAxis),
              HOST_FIELD(digitalAltVerticalThreshold), HOST_FIELD(right), HOST_FIELD(left), HOST_FIELD(up),
              HOST_FIELD(down), HOST_FIELD(jump), HOST_FIELD(run), HOST_FIELD(pause),
              HOST_FIELD(actionButtons));

// An empty name or "none" in any letter case means that no axis is bound. The length is compared
// first, so "None" counts but "Nones" does not, and the loop cannot run past the end of a shorter
// name.
bool IsNoAxis(std::string_view axis) {
    constexpr std::string_view kNone = "none";
    if (axis.empty()) return true;
    if (axis.size() != kNone.size()) return false;
    for (size_t i = 0; i < kNone.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(axis[i])) != kNone[i]) return false;
    return true;
}

Host::Input& StandardInput::Devices() {
    // The service is looked up on the first read only; later calls reuse the pointer, which this
    // component does not own.
    if (!devices_) devices_ = &GameObject().GetEngine().Service<Host::Input>();
    return *devices_;
}

void StandardInput::OnCreate() {
    PreInit();
}

void StandardInput::PreInit() {
    // When nothing is stored under that name, the load changes nothing and the current bindings
    // stay.
    if (!dataToLoad.empty()) LoadInputData(dataToLoad);
}

void StandardInput::OnLateUpdate() {
    // Only the frame of the press toggles the pause, so holding the button does not flip it again
    // and again. Without a TimeManager the press is ignored.
    if (PauseButton() == ButtonState::DOWN)
        if (TimeManager* clock = TimeManager::Instance()) clock->TogglePause(false);
    // These values must be stored after the frame's readers have asked for axis states. A state
    // query made later in the same frame would get the same value as both old and new, and so miss
    // the change.
    lastDigitalHorizontalAxisState = HorizontalAxisDigital();
    lastDigitalVerticalAxisState = VerticalAxisDigital();
    lastDigitalAltHorizontalAxisState = AltHorizontalAxisDigital();
    lastDigitalAltVerticalAxisState = AltVerticalAxisDigital();
}

// ---------------------------------------------------------------- axes

int StandardInput::KeyDirection(KeyCode positive, KeyCode negative) {
    const bool pos = Devices().GetKey(positive);
    const bool neg = Devices().GetKey(negative);
    // Opposite keys held together cancel out, so neither direction takes precedence.
    if (pos && neg) return 0;
    return pos ? 1 : (neg ? -1 : 0);
}

// The reverse flag applies to the controller value only; the keys keep their direction. A stick
// that is even slightly off centre wins: at 0.05 with the positive key held, the result is 0.05,
// not 1.
float StandardInput::ReadAnalog(const std::string& axis, bool reverse, KeyCode positive, KeyCode negative) {
    if (enableController && !IsNoAxis(axis)) {
        // A stick at rest (exactly 0) lets the keys speak.
        const float v = Devices().GetAxis(axis);
        if (v != 0) return reverse ? -v : v;
    }
    if (!enableKeyboard) return 0;
    return static_cast<float>(KeyDirection(positive, negative));
}

// Unlike ReadAnalog, a stick inside the threshold also falls through to the keys. With threshold
// 0.5, a reading of 0.8 gives 1, or -1 when reversed, while 0.05 with the positive key held gives
// 1 from the key. The comparison is strict, so exactly 0.5 does not count as a push.
int StandardInput::ReadDigital(const std::string& axis, bool reverse, float threshold, KeyCode positive,
                               KeyCode negative) {
    if (enableController && !IsNoAxis(axis)) {
        const float v = Devices().GetAxis(axis);
        if (v > threshold) return reverse ? -1 : 1;
        if (v < -threshold) return reverse ? 1 : -1;
    }
    if (!enableKeyboard) return 0;
    return KeyDirection(positive, negative);
}

// An alternate axis has no key pair to fall back on, so with the controller off or no axis bound
// it rests at 0, whatever enableKeyboard says.
float StandardInput::ReadAltAnalog(const std::string& axis, bool reverse) {
    if (!enableController || IsNoAxis(axis)) return 0;
    const float v = Devices().GetAxis(axis);
    return reverse ? -v : v;
}

// Uses the same strict threshold as ReadDigital, but a stick inside it gives 0 at once.
int StandardInput::ReadAltDigital(const std::string& axis, bool reverse, float threshold) {
    if (!enableController || IsNoAxis(axis)) return 0;
    const float v = Devices().GetAxis(axis);
    if (v > threshold) return reverse ? -1 : 1;
    if (v < -threshold) return reverse ? 1 : -1;
    return 0;
}

float StandardInput::HorizontalAxis() {
    return ReadAnalog(horizontalAxisName, reverseHorizontalAxis, right, left);
}
int StandardInput::HorizontalAxisDigital() {
    return ReadDigital(horizontalAxisName, reverseHorizontalAxis, digitalHorizontalThreshold, right, left);
}
ButtonState StandardInput::HorizontalAxisState() {
    // The first argument is what the last OnLateUpdate stored, the second is read now. The other
    // three axis states work the same way, each with its own stored value.
    return AxisState(lastDigitalHorizontalAxisState, HorizontalAxisDigital());
}

float StandardInput::VerticalAxis() {
    return ReadAnalog(verticalAxisName, reverseVerticalAxis, up, down);
}
int StandardInput::VerticalAxisDigital() {
    return ReadDigital(verticalAxisName, reverseVerticalAxis, digitalVerticalThreshold, up, down);
}
ButtonState StandardInput::VerticalAxisState() {
    return AxisState(lastDigitalVerticalAxisState, VerticalAxisDigital());
}

float StandardInput::AltHorizontalAxis() {
    return ReadAltAnalog(altHorizontalAxisName, reverseAltHorizontalAxis);
}
int StandardInput::AltHorizontalAxisDigital() {
    return ReadAltDigital(altHorizontalAxisName, reverseAltHorizontalAxis, digitalAltHorizontalThreshold);
}
ButtonState StandardInput::AltHorizontalAxisState() {
    return AxisState(lastDigitalAltHorizontalAxisState, AltHorizontalAxisDigital());
}

float StandardInput::AltVerticalAxis() {
    return ReadAltAnalog(altVerticalAxisName, reverseAltVerticalAxis);
}
int StandardInput::AltVerticalAxisDigital() {
    return ReadAltDigital(altVerticalAxisName, reverseAltVerticalAxis, digitalAltVerticalThreshold);
}
ButtonState StandardInput::AltVerticalAxisState() {
    return AxisState(lastDigitalAltVerticalAxisState, AltVerticalAxisDigital());
}

// ---------------------------------------------------------------- buttons

ButtonState StandardInput::GetStateForKey(KeyCode key) {
    Host::Input& d = Devices();
    if (d.GetKeyDown(key)) return ButtonState::DOWN;
    if (d.GetKeyUp(key)) return ButtonState::UP;
    if (d.GetKey(key)) return ButtonState::HELD;
    return ButtonState::NONE;
}

ButtonState StandardInput::ActionButton() {
    // The first entry of the list is the default action button; an empty list reads as never
    // pressed.
    return actionButtons.empty() ? ButtonState::NONE : GetStateForKey(actionButtons[0]);
}

ButtonState StandardInput::GetActionButtonState(int buttonIndex) {
    if (buttonIndex == 0) return ActionButton();
    // The sign is tested before the cast, because a negative int would become a huge unsigned
    // index. Indexes outside the list answer NONE.
    if (buttonIndex > 0 && static_cast<size_t>(buttonIndex) < actionButtons.size())
        return GetStateForKey(actionButtons[static_cast<size_t>(buttonIndex)]);
    return ButtonState::NONE;
}

bool StandardInput::AnyKey() {
    // Asks the device directly, so neither enableController nor enableKeyboard limits it.
    return Devices().AnyKeyDown();
}

// ---------------------------------------------------------------- configuration

bool StandardInput::SetAxis(KeyType type, const std::string& axis, bool reverseAxis) {
    // The name is stored unchecked. Passing "none" or an empty one unbinds the axis, since the
    // read methods test it with IsNoAxis. The thresholds are not touched, and key types are
    // refused with false.
    switch (type) {
    case KeyType::VERTICAL_AXIS:
        verticalAxisName = axis;
        reverseVerticalAxis = reverseAxis;
        return true;
    case KeyType::HORIZONTAL_AXIS:
        horizontalAxisName = axis;
        reverseHorizontalAxis = reverseAxis;
        return true;
    case KeyType::ALT_VERTICAL_AXIS:
        altVerticalAxisName = axis;
        reverseAltVerticalAxis = reverseAxis;
        return true;
    case KeyType::ALT_HORIZONTAL_AXIS:
        altHorizontalAxisName = axis;
        reverseAltHorizontalAxis = reverseAxis;
        return true;
    default:
        return false;
    }
}

// Takes the key away from every control that uses it, so that one key never drives two controls
// after a rebind. Action slots are set to None, not erased, which keeps the indexes of the others
// stable.
void StandardInput::ClearKeyCode(KeyCode keyCode) {
    for (KeyCode* k : {&up, &down, &left, &right, &jump, &run, &pause})
        if (*k == keyCode) *k = KeyCode::None;
    for (KeyCode& k : actionButtons)
        if (k == keyCode) k = KeyCode::None;
}

bool StandardInput::SetKey(KeyType type, KeyCode keyCode, int keyNumber) {
    // Clearing has to come before the assignment, or it would wipe the new binding as well. If a
    // key is bound to jump and is now set for RUN, jump becomes None and run gets the key.
    ClearKeyCode(keyCode);
    switch (type) {
    case KeyType::UP:
        up = keyCode;
        break;
    case KeyType::DOWN:
        down = keyCode;
        break;
    case KeyType::LEFT:
        left = keyCode;
        break;
    case KeyType::RIGHT:
        right = keyCode;
        break;
    case KeyType::JUMP:
        jump = keyCode;
        break;
    case KeyType::RUN:
        run = keyCode;
        break;
    case KeyType::PAUSE:
        pause = keyCode;
        break;
    case KeyType::ACTION:
        // The list does not grow on demand: with two action buttons only 0 and 1 are accepted.
        if (keyNumber < 0 || static_cast<size_t>(keyNumber) >= actionButtons.size()) {
            Host::Log::Error("Invalid action key index: " + std::to_string(keyNumber));
            return false;
        }
        actionButtons[static_cast<size_t>(keyNumber)] = keyCode;
        break;
    default: // the axis types bind no key
        break;
    }
    return true;
}

// None can mean an unbound control, an action index outside the list or an axis type; the caller
// cannot tell these apart.
KeyCode StandardInput::GetKeyForType(KeyType type, int keyNumber) {
    switch (type) {
    case KeyType::UP:
        return up;
    case KeyType::DOWN:
        return down;
    case KeyType::LEFT:
        return left;
    case KeyType::RIGHT:
        return right;
    case KeyType::JUMP:
        return jump;
    case KeyType::RUN:
        return run;
    case KeyType::PAUSE:
        return pause;
    case KeyType::ACTION:
        if (keyNumber >= 0 && static_cast<size_t>(keyNumber) < actionButtons.size())
            return actionButtons[static_cast<size_t>(keyNumber)];
        return KeyCode::None;
    default:
        return KeyCode::None;
    }
}

std::string StandardInput::GetAxisForType(KeyType type) {
    if (type == KeyType::HORIZONTAL_AXIS) return horizontalAxisName;
    if (type == KeyType::VERTICAL_AXIS) return verticalAxisName;
    return "None";
}

// Copies the current settings into a snapshot for saving. A new setting has to be added both here
// and in SetInputData, or it will not survive a save and load.
StandardInputData StandardInput::GetInputData() {
    StandardInputData d;
    d.enableController = enableController;
    d.enableKeyboard = enableKeyboard;
    d.horizontalAxisName = horizontalAxisName;
    d.reverseHorizontalAxis = reverseHorizontalAxis;
    d.digitalHorizontalThreshold = digitalHorizontalThreshold;
    d.verticalAxisName = verticalAxisName;
    d.reverseVerticalAxis = reverseVerticalAxis;
    d.digitalVerticalThreshold = digitalVerticalThreshold;
    d.altHorizontalAxisName = altHorizontalAxisName;
    d.reverseAltHorizontalAxis = reverseAltHorizontalAxis;
    d.digitalAltHorizontalThreshold = digitalAltHorizontalThreshold;
    d.altVerticalAxisName = altVerticalAxisName;
    d.reverseAltVerticalAxis = reverseAltVerticalAxis;
    d.digitalAltVerticalThreshold = digitalAltVerticalThreshold;
    d.right = right;
    d.left = left;
    d.up = up;
    d.down = down;
    d.jump = jump;
    d.run = run;
    d.pause = pause;
    // The snapshot holds exactly kStoredActionButtons slots: a shorter list is padded with None
    // and a longer one is cut. The slots are created first because copy_n writes into existing
    // elements and does not extend the vector.
    d.actionButtons.assign(kStoredActionButtons, KeyCode::None);
    std::copy_n(actionButtons.begin(), std::min(actionButtons.size(), kStoredActionButtons),
                d.actionButtons.begin());
    return d;
}

void StandardInput::SetInputData(const StandardInputData& d) {
    enableController = d.enableController;
    enableKeyboard = d.enableKeyboard;
    horizontalAxisName = d.horizontalAxisName;
    reverseHorizontalAxis = d.reverseHorizontalAxis;
    digitalHorizontalThreshold = d.digitalHorizontalThreshold;
    verticalAxisName = d.verticalAxisName;
    reverseVerticalAxis = d.reverseVerticalAxis;
    digitalVerticalThreshold = d.digitalVerticalThreshold;
    altHorizontalAxisName = d.altHorizontalAxisName;
    reverseAltHorizontalAxis = d.reverseAltHorizontalAxis;
    digitalAltHorizontalThreshold = d.digitalAltHorizontalThreshold;
    altVerticalAxisName = d.altVerticalAxisName;
    reverseAltVerticalAxis = d.reverseAltVerticalAxis;
    digitalAltVerticalThreshold = d.digitalAltVerticalThreshold;
    right = d.right;
    left = d.left;
    up = d.up;
    down = d.down;
    jump = d.jump;
    run = d.run;
    pause = d.pause;
    // This replaces the whole list, so its length, and with it the range of indexes that SetKey
    // accepts, now comes from the data.
    actionButtons = d.actionButtons;
}

bool StandardInput::SaveInputData(const std::string& dataName) {
    // The key must be built exactly as in LoadInputData, or saved settings would not be found
    // again. The prefix keeps these entries apart from others in the same store.
    std::string key(SavedPreferencePrefix);
    key += dataName;
    GameObject().GetEngine().Service<Host::PlayerSettings>().SetString(
        key, StandardInputData::ToXml(GetInputData()));
    return true;
}

bool StandardInput::LoadInputData(const std::string& dataName) {
    std::string key(SavedPreferencePrefix);
    key += dataName;
    const std::string text = GameObject().GetEngine().Service<Host::PlayerSettings>().GetString(key);
    // Empty text is taken as nothing saved. Returning before SetInputData leaves the current
    // bindings untouched, and the caller learns of it from the false.
    if (text.empty()) return false;
    SetInputData(StandardInputData::FromXml(text));
    return true;
}

} // namespace Kinetra
