#pragma once
#include <string>
#include <vector>

#include "framework/input/input.hpp"

namespace Host {
class Input;
}

namespace Kinetra {

// Reads the platform's named virtual buttons and axes ("Jump", "Horizontal" ...) instead of
// keys. It has no alternate axis, no axis states and no in-game configuration: those calls
// log and answer 0, NONE, None or false.
class EngraInput : public Input {
public:
    std::string jumpButtonName = "Jump";
    std::string runButtonName = "Fire1";
    std::string pauseButtonName = "Pause";
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    std::vector<std::string> actionButtons;

    // The platform's smoothed axis values.
    float HorizontalAxis() override;
    // The sign of the raw axis value, with no dead zone.
    int HorizontalAxisDigital() override;
    ButtonState HorizontalAxisState() override;
    float VerticalAxis() override;
    int VerticalAxisDigital() override;
    ButtonState VerticalAxisState() override;
    float AltHorizontalAxis() override;
    int AltHorizontalAxisDigital() override;
    ButtonState AltHorizontalAxisState() override;
    float AltVerticalAxis() override;
    int AltVerticalAxisDigital() override;
    ButtonState AltVerticalAxisState() override;
    ButtonState JumpButton() override { return GetButtonState(jumpButtonName); }
    ButtonState RunButton() override { return GetButtonState(runButtonName); }
    ButtonState PauseButton() override { return GetButtonState(pauseButtonName); }
    ButtonState ActionButton() override;
    // True while any key or button is held.
    bool AnyKey() override;
    ButtonState GetActionButtonState(int buttonIndex) override;
    bool SetAxis(KeyType type, const std::string& axis, bool reverseAxis) override;
    bool SetKey(KeyType type, KeyCode keyCode) override;
    bool SetKey(KeyType type, KeyCode keyCode, int keyNumber) override;
    KeyCode GetKeyForType(KeyType type, int keyNumber) override;
    std::string GetAxisForType(KeyType type) override;
    bool SaveInputData() override;
    bool LoadInputData(const std::string& dataName) override;
    void LoadInputData(const StandardInputData& data) override;

    // UP when released this frame, else DOWN when pressed this frame, else HELD while down.
    virtual ButtonState GetButtonState(const std::string& button);

private:
    Host::Input& Devices();
    Host::Input* devices_ = nullptr;
};

} // namespace Kinetra
