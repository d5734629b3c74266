#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/engine.hpp"
#include "host/input/key_code.hpp"
#include "host/core/math.hpp"

namespace Host {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen. Positions are target pixels from the bottom-left corner.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class TouchAction { Down, Move, Up, Cancel };

// The input devices of one engine: keys (with the mouse buttons and controller buttons),
// named axes and buttons, and touches (the mouse acts as one touch on desktop). Device events
// and scripted events are applied at the start of a frame, so every reader in a frame sees the
// same state: a key is "down" in exactly one frame, "up" in the frame it is released.
//
// Named axes: "Horizontal" (left/right arrows, A/D, Joystick1Axis1), "Vertical" (down/up
// arrows, S/W, Joystick1Axis2 with up positive), and raw controller axes "Joystick<N>Axis<M>".
// Named buttons: "Jump", "Fire1", "Fire2", "Fire3", "Pause", "Submit", "Cancel" (see
// docs/presentation.md for their keys).
class Input final : public Subsystem {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMaxJoysticks = 4;
    static constexpr int kMaxJoystickAxes = 10;

    explicit Input(Engine& engine);
    ~Input() override;
    int Order() const override { return -100; }
    void BeginFrame() override;
    void Shutdown() override;

    // ---- Keys
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;

    // ---- Named axes and buttons. An unknown name reads 0 / false and is reported once.
    // Smoothed for the key axes (they ramp at 3 units per second); controller values as read.
    float GetAxis(std::string_view name) const;
    // -1, 0 or 1 from keys; the controller value otherwise.
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // ---- Touches of this frame, in the order they began.
    int TouchCount() const { return static_cast<int>(touchCount_); }
    const Touch& GetTouch(int index) const;
    std::span<const Touch> Touches() const { return {touches_.data(), touchCount_}; }

    // ---- The pointer (the mouse) in target pixels from the bottom-left corner, whether or not a
    // button is held; (0, 0) until it first moves.
    Vector2 MousePosition() const { return mousePosition_; }

    // ---- Feeding events (tests, the scripted device); they apply at the start of the next frame.
    void QueueKey(KeyCode key, bool down);
    void QueueTouch(int fingerId, TouchAction action, Vector2 position = {});
    // Joystick and axis count from 1, as in "Joystick1Axis2".
    void QueueAxis(int joystick, int axis, float value);
    void QueuePointer(Vector2 position);

    // The scripted device: a text file of timed events (format in docs/presentation.md).
    // False, with `error` naming the line, when the file cannot be read or a line is bad.
    bool LoadScript(const std::string& file, std::string& error);
    bool LoadScriptText(std::string_view text, const std::string& source, std::string& error);
    // True once every scripted event has been applied (and when there is no script).
    bool ScriptFinished() const;

    // Reads the window's events (keys, mouse, touches, controllers, quit) from now on.
    void EnableDevices();

private:
    struct Impl;
    struct Event;
    void Apply(const Event& e);
    void PumpDevices();
    float ReadAxis(std::string_view name, bool raw, bool& known) const;
    void ReportUnknown(std::string_view kind, std::string_view name) const;

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    std::array<Touch, kMaxTouches> touches_{};
    size_t touchCount_ = 0;
    Vector2 mousePosition_;
};

} // namespace Host
