#pragma once
#include <vector>

#include "framework/input/i_touch_axis.hpp"
#include "framework/input/i_touch_button.hpp"
#include "framework/input/input.hpp"
#include "host/core/game_object.hpp"
#include "host/core/ref.hpp"

namespace Host {
class Input;
}

namespace Kinetra {

// The input a character reads on a touch screen: one or two touch axes and a set of touch
// buttons. The horizontal axis and the jump button are required; the others may be left
// out and then read as 0 or NONE. There is no second stick and no in-game rebinding.
class BasicTouchInput : public Kinetra::Input {
public:
    Host::Ref<Host::GameObject> horizontalAxisGo;
    Host::Ref<Host::GameObject> verticalAxisGo;
    Host::Ref<Host::GameObject> jumpButtonGo;
    Host::Ref<Host::GameObject> runButtonGo;
    Host::Ref<Host::GameObject> pauseButtonGo;
    std::vector<Host::Ref<Host::GameObject>> actionButtonGos; // entries may be empty

    Host::Ref<ITouchAxis> actualHorizontalAxis;
    Host::Ref<ITouchAxis> actualVerticalAxis;
    Host::Ref<ITouchButton> actualJumpButton;
    Host::Ref<ITouchButton> actualRunButton;
    Host::Ref<ITouchButton> actualPauseButton;
    std::vector<Host::Ref<ITouchButton>> actualActionButtons;

    // Digital axis values at the end of the previous frame.
    int lastDigitalVerticalAxisState = 0;
    int lastDigitalHorizontalAxisState = 0;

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
    bool SetKey(KeyType type, KeyCode keyCode) override;
    bool SetKey(KeyType type, KeyCode keyCode, int keyNumber) override;
    KeyCode GetKeyForType(KeyType type, int keyNumber) override;
    std::string GetAxisForType(KeyType type) override;
    bool SaveInputData() override;
    bool LoadInputData(const std::string& dataName) override;
    void LoadInputData(const StandardInputData& data) override;

    // Finds the touch axes and buttons on the configured objects.
    virtual void Init();

protected:
    void OnStart() override { Init(); }
    // The end of the frame, after every reader: the pause button, then the previous values.
    void OnLateUpdate() override;

private:
    Host::Input& Devices();
    Host::Input* devices_ = nullptr; // the engine's input service, looked up once
};

} // namespace Kinetra
