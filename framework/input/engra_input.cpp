/*
 * Answers input queries by looking up named axes and buttons in the engine's input service.
 * Nothing is kept between frames apart from the cached service pointer, so each query reflects
 * what the service reports at that moment. Press states on axes, alternate axes and rebinding are
 * not offered: those calls log a message and return a neutral value.
 */
#include "framework/input/engra_input.hpp"

#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(EngraInput, "Kinetra::EngraInput", HOST_BASE(Input), HOST_FIELD(jumpButtonName),
              HOST_FIELD(runButtonName), HOST_FIELD(pauseButtonName), HOST_FIELD(horizontalAxisName),
              HOST_FIELD(verticalAxisName), HOST_FIELD(actionButtons));

namespace {
// A warning, while the alternate axis and configuration calls below log errors.
void NoAxisStates() {
    Host::Log::Warning("EngraInput does not support button states on an axis");
}
void NoAltAxis() {
    Host::Log::Error("EngraInput does not support the alternate axis.");
}
void NoConfiguration() {
    Host::Log::Error("EngraInput does not allow for in game control configuration.");
}

// There is no dead zone: 0.2 gives 1, and only exactly 0 gives 0.
int Sign(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
} // namespace

// The service is fetched on first use and the pointer kept, so it has to outlive this component.
Host::Input& EngraInput::Devices() {
    if (!devices_) devices_ = &GameObject().GetEngine().Service<Host::Input>();
    return *devices_;
}

float EngraInput::HorizontalAxis() {
    return Devices().GetAxis(horizontalAxisName);
}
// Uses the raw axis, not the value HorizontalAxis returns, so the two can disagree within a frame.
int EngraInput::HorizontalAxisDigital() {
    return Sign(Devices().GetAxisRaw(horizontalAxisName));
}
// Always NONE, so code that waits for DOWN on an axis never triggers with this input;
// BasicTouchInput does report such states.
ButtonState EngraInput::HorizontalAxisState() {
    NoAxisStates();
    return ButtonState::NONE;
}
float EngraInput::VerticalAxis() {
    return Devices().GetAxis(verticalAxisName);
}
int EngraInput::VerticalAxisDigital() {
    return Sign(Devices().GetAxisRaw(verticalAxisName));
}
ButtonState EngraInput::VerticalAxisState() {
    NoAxisStates();
    return ButtonState::NONE;
}

float EngraInput::AltHorizontalAxis() {
    NoAltAxis();
    return 0;
}
int EngraInput::AltHorizontalAxisDigital() {
    NoAltAxis();
    return 0;
}
ButtonState EngraInput::AltHorizontalAxisState() {
    NoAltAxis();
    return ButtonState::NONE;
}
float EngraInput::AltVerticalAxis() {
    NoAltAxis();
    return 0;
}
int EngraInput::AltVerticalAxisDigital() {
    NoAltAxis();
    return 0;
}
ButtonState EngraInput::AltVerticalAxisState() {
    NoAltAxis();
    return ButtonState::NONE;
}

ButtonState EngraInput::GetButtonState(const std::string& button) {
    Host::Input& d = Devices();
    // The order decides when several are true. UP wins over DOWN, so a press and release reported
    // together read as UP, and DOWN is tested before HELD so that the first frame of a press isn't
    // lost.
    if (d.GetButtonUp(button)) return ButtonState::UP;
    if (d.GetButtonDown(button)) return ButtonState::DOWN;
    if (d.GetButton(button)) return ButtonState::HELD;
    return ButtonState::NONE;
}

// The same button as index 0; the check is needed because the list may be empty.
ButtonState EngraInput::ActionButton() {
    return actionButtons.empty() ? ButtonState::NONE : GetButtonState(actionButtons[0]);
}

ButtonState EngraInput::GetActionButtonState(int buttonIndex) {
    // The negative test comes first, as the cast would turn -1 into a very large index.
    if (buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= actionButtons.size()) return ButtonState::NONE;
    return GetButtonState(actionButtons[static_cast<size_t>(buttonIndex)]);
}

bool EngraInput::AnyKey() {
    return Devices().AnyKey();
}

bool EngraInput::SetAxis(KeyType, const std::string&, bool) {
    NoConfiguration();
    return false;
}
bool EngraInput::SetKey(KeyType, KeyCode) {
    NoConfiguration();
    return false;
}
bool EngraInput::SetKey(KeyType, KeyCode, int) {
    NoConfiguration();
    return false;
}
KeyCode EngraInput::GetKeyForType(KeyType, int) {
    NoConfiguration();
    return KeyCode::None;
}
// Gives an empty string, not the "None" that DisabledInput returns.
std::string EngraInput::GetAxisForType(KeyType) {
    NoConfiguration();
    return {};
}
bool EngraInput::SaveInputData() {
    NoConfiguration();
    return false;
}
bool EngraInput::LoadInputData(const std::string&) {
    NoConfiguration();
    return false;
}
// The data is dropped, and the logged error is the only sign of it.
void EngraInput::LoadInputData(const StandardInputData&) {
    NoConfiguration();
}

} // namespace Kinetra
