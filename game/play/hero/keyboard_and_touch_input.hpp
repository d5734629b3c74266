#pragma once
#include "framework/input/input.hpp"
#include "host/core/ref.hpp"

// The hero's input on a device with both keys and a touch screen: the keyboard input and the
// on-screen touch input read together. An axis is the one that is not at rest (keys first);
// a button is the stronger of the two states (DOWN, then HELD, then UP). Key binding goes to
// the keyboard input.
class KeyboardAndTouchInput : public Kinetra::Input {
public:
    Host::Ref<Kinetra::Input> keyboard;
    Host::Ref<Kinetra::Input> touch;

    float HorizontalAxis() override;
    int HorizontalAxisDigital() override;
    Kinetra::ButtonState HorizontalAxisState() override;
    float VerticalAxis() override;
    int VerticalAxisDigital() override;
    Kinetra::ButtonState VerticalAxisState() override;
    float AltHorizontalAxis() override;
    int AltHorizontalAxisDigital() override;
    Kinetra::ButtonState AltHorizontalAxisState() override;
    float AltVerticalAxis() override;
    int AltVerticalAxisDigital() override;
    Kinetra::ButtonState AltVerticalAxisState() override;
    Kinetra::ButtonState JumpButton() override;
    Kinetra::ButtonState RunButton() override;
    Kinetra::ButtonState PauseButton() override;
    Kinetra::ButtonState ActionButton() override;
    bool AnyKey() override;
    Kinetra::ButtonState GetActionButtonState(int buttonIndex) override;
    bool SetAxis(KeyType type, const std::string& axis, bool reverseAxis) override;
    bool SetKey(KeyType type, Kinetra::KeyCode keyCode) override;
    bool SetKey(KeyType type, Kinetra::KeyCode keyCode, int keyNumber) override;
    Kinetra::KeyCode GetKeyForType(KeyType type, int keyNumber) override;
    std::string GetAxisForType(KeyType type) override;
    bool SaveInputData() override;
    bool LoadInputData(const std::string& dataName) override;
    void LoadInputData(const Kinetra::StandardInputData& data) override;
};
