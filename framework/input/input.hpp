#pragma once
#include <cstdint>
#include <string>

#include "host/core/component.hpp"
#include "host/input/key_code.hpp"

namespace Kinetra {

// State of a button in this frame. ANY is the union, used as a mask by callers.
enum class ButtonState : int32_t { NONE = 0, DOWN = 1, HELD = 2, UP = 4, ANY = 7 };

constexpr bool HasState(ButtonState state, ButtonState mask) {
    return (static_cast<int32_t>(state) & static_cast<int32_t>(mask)) != 0;
}

// The platform's key identifier; None is 0.
using KeyCode = Host::KeyCode;

} // namespace Kinetra

// A bindable control.
enum class KeyType : int32_t {
    UP = 0,
    DOWN = 1,
    VERTICAL_AXIS = 2,
    LEFT = 3,
    RIGHT = 4,
    HORIZONTAL_AXIS = 5,
    JUMP = 6,
    RUN = 7,
    ACTION = 8,
    PAUSE = 9,
    ALT_VERTICAL_AXIS = 10,
    ALT_HORIZONTAL_AXIS = 11,
};

namespace Kinetra {

struct StandardInputData;

// The contract every input source meets. Movements, attacks and menus read their controls
// only through it.
class Input : public Host::Component {
public:
    virtual float HorizontalAxis() = 0;
    virtual int HorizontalAxisDigital() = 0;
    virtual ButtonState HorizontalAxisState() = 0;
    virtual float VerticalAxis() = 0;
    virtual int VerticalAxisDigital() = 0;
    virtual ButtonState VerticalAxisState() = 0;
    virtual float AltHorizontalAxis() = 0;
    virtual int AltHorizontalAxisDigital() = 0;
    virtual ButtonState AltHorizontalAxisState() = 0;
    virtual float AltVerticalAxis() = 0;
    virtual int AltVerticalAxisDigital() = 0;
    virtual ButtonState AltVerticalAxisState() = 0;
    virtual ButtonState JumpButton() = 0;
    virtual ButtonState RunButton() = 0;
    virtual ButtonState PauseButton() = 0;
    virtual ButtonState ActionButton() = 0;
    virtual bool AnyKey() = 0;
    virtual ButtonState GetActionButtonState(int buttonIndex) = 0;
    virtual bool SetAxis(KeyType type, const std::string& axis, bool reverseAxis) = 0;
    virtual bool SetKey(KeyType type, KeyCode keyCode) = 0;
    virtual bool SetKey(KeyType type, KeyCode keyCode, int keyNumber) = 0;
    virtual KeyCode GetKeyForType(KeyType type, int keyNumber) = 0;
    virtual std::string GetAxisForType(KeyType type) = 0;
    virtual bool SaveInputData() = 0;
    virtual bool LoadInputData(const std::string& dataName) = 0;
    virtual void LoadInputData(const StandardInputData& data) = 0;
};

} // namespace Kinetra
