#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/input/input.hpp"
#include "framework/input/standard_input_data.hpp"

namespace Host {
class Input;
}

namespace Kinetra {

// Keyboard and controller input with rebindable keys. The key configuration named by
// `dataToLoad` is loaded from the stored settings on creation ("KX.Input." + name, XML).
//
// Its end-of-frame step (late pass, last in the execution order) toggles the framework pause
// on the pause key and keeps each digital axis value for the next frame's axis states, so
// every reader of a frame sees the same states and a press is DOWN in exactly one frame.
class StandardInput : public Input {
public:
    static constexpr std::string_view SavedPreferencePrefix = "KX.Input.";

    std::string dataToLoad = "Player1";
    bool enableController = true;
    bool enableKeyboard = true;
    std::string horizontalAxisName = "Joystick1Axis1";
    bool reverseHorizontalAxis = false;
    float digitalHorizontalThreshold = 0.25f;
    std::string verticalAxisName = "Joystick1Axis2";
    bool reverseVerticalAxis = false;
    float digitalVerticalThreshold = 0.25f;
    std::string altHorizontalAxisName = "Joystick1Axis7";
    bool reverseAltHorizontalAxis = false;
    float digitalAltHorizontalThreshold = 0.25f;
    std::string altVerticalAxisName = "Joystick1Axis8";
    bool reverseAltVerticalAxis = false;
    float digitalAltVerticalThreshold = 0.25f;
    KeyCode right = KeyCode::RightArrow;
    KeyCode left = KeyCode::LeftArrow;
    KeyCode up = KeyCode::UpArrow;
    KeyCode down = KeyCode::DownArrow;
    KeyCode jump = KeyCode::Z;
    KeyCode run = KeyCode::X;
    KeyCode pause = KeyCode::P;
    std::vector<KeyCode> actionButtons;
    // The digital value of each axis at the end of the previous frame.
    int lastDigitalVerticalAxisState = 0;
    int lastDigitalHorizontalAxisState = 0;
    int lastDigitalAltVerticalAxisState = 0;
    int lastDigitalAltHorizontalAxisState = 0;

    float HorizontalAxis() override;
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
    ButtonState JumpButton() override { return GetStateForKey(jump); }
    ButtonState RunButton() override { return GetStateForKey(run); }
    ButtonState PauseButton() override { return GetStateForKey(pause); }
    ButtonState ActionButton() override;
    bool AnyKey() override;
    // Out of range, negative included: NONE.
    ButtonState GetActionButtonState(int buttonIndex) override;
    bool SetAxis(KeyType type, const std::string& axis, bool reverseAxis) override;
    bool SetKey(KeyType type, KeyCode keyCode) override { return SetKey(type, keyCode, 0); }
    // Takes the key from every other control first, so one key never drives two controls.
    bool SetKey(KeyType type, KeyCode keyCode, int keyNumber) override;
    KeyCode GetKeyForType(KeyType type, int keyNumber) override;
    std::string GetAxisForType(KeyType type) override;
    bool SaveInputData() override { return SaveInputData(dataToLoad); }
    // False, changing nothing, when no configuration is stored under the name; a stored text
    // that does not read as a configuration throws std::runtime_error.
    bool LoadInputData(const std::string& dataName) override;
    void LoadInputData(const StandardInputData& data) override { SetInputData(data); }

    virtual void PreInit();
    virtual bool SaveInputData(const std::string& dataName);
    virtual void SetInputData(const StandardInputData& data);
    // Every setting; `actionButtons` always holds 8 entries (the first 8 keys, then None).
    virtual StandardInputData GetInputData();
    virtual void ClearKeyCode(KeyCode keyCode);
    virtual ButtonState GetStateForKey(KeyCode key);

    static constexpr size_t kStoredActionButtons = 8;

    void OnCreate() override;
    void OnLateUpdate() override;

protected:
    Host::Input& Devices();

private:
    float ReadAnalog(const std::string& axis, bool reverse, KeyCode positive, KeyCode negative);
    int ReadDigital(const std::string& axis, bool reverse, float threshold, KeyCode positive,
                    KeyCode negative);
    float ReadAltAnalog(const std::string& axis, bool reverse);
    int ReadAltDigital(const std::string& axis, bool reverse, float threshold);
    int KeyDirection(KeyCode positive, KeyCode negative);

    Host::Input* devices_ = nullptr;
};

// Digital value of an axis (-1, 0, 1) against the previous frame's: a move to either side
// (also straight from the other side) is DOWN, staying on a side HELD, coming back to 0 UP.
constexpr ButtonState AxisState(int last, int now) {
    if ((now == 1 && last != 1) || (now == -1 && last != -1)) return ButtonState::DOWN;
    if (last != 0 && last == now) return ButtonState::HELD;
    if (last != 0 && now == 0) return ButtonState::UP;
    return ButtonState::NONE;
}

// An axis name that binds nothing: empty or "none" (in any case).
bool IsNoAxis(std::string_view axis);

} // namespace Kinetra
