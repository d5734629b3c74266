#pragma once
#include <string>
#include <vector>

#include "framework/input/input.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// Wraps another input and stretches a press of jump, run or an action button over a short
// window of game time, so that a jump pressed a moment before landing still happens. Inside
// the window the button reads DOWN in every frame; nothing consumes the press, so a movement
// that jumps on DOWN decides by its own guards whether a second DOWN starts anything.
// Everything else reads straight through to the wrapped input.
//
// Its per-frame step runs after the touch buttons have read the fingers and before the
// character reads its input.
class BufferedInput : public Kinetra::Input {
public:
    Host::Ref<Kinetra::Input> input; // the wrapped source; found on start when not set
    float jumpBufferTime = 0.15f;    // seconds a jump press is held over; 0 switches it off
    float runBufferTime = 0;
    std::vector<float> actionButtonBufferTimes; // one per action button
    float jumpButtonTimer = 0;                  // time left in each window
    float runButtonTimer = 0;
    std::vector<float> actionButtonTimers; // made on start, one per buffer time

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
    // A negative index, or one past the buffered buttons, reads the wrapped input's state.
    Kinetra::ButtonState GetActionButtonState(int buttonIndex) override;
    // The configuration calls are refused with a warning: configure the wrapped input.
    bool SetAxis(KeyType type, const std::string& axis, bool reverseAxis) override;
    bool SetKey(KeyType type, KeyCode keyCode) override;
    bool SetKey(KeyType type, KeyCode keyCode, int keyNumber) override;
    KeyCode GetKeyForType(KeyType type, int keyNumber) override;
    std::string GetAxisForType(KeyType type) override;
    bool SaveInputData() override;
    bool LoadInputData(const std::string& dataName) override;
    void LoadInputData(const StandardInputData& data) override;

    // Finds the wrapped input when none is set and makes the action timers.
    virtual void Init();
    // Counts the windows down by the game frame time and restarts those whose button went
    // down this frame.
    virtual void CheckButtons();

protected:
    void OnStart() override { Init(); }
    void OnUpdate() override { CheckButtons(); }

private:
    // The wrapped input while this one is not being read already; none otherwise.
    template <class R, class Read>
    R Through(Read read);

    bool reading_ = false;
};

} // namespace Kinetra
