/*
 * Declares an input that can replace a real one without its readers noticing a different
 * interface. Control reads are inline constants, two reads are forwarded to the real input at the
 * moment of the call, and the configuration calls are defined in the source file.
 */
#pragma once
#include "framework/input/input.hpp"

namespace Kinetra {

// Stands in for a character's input while it is switched off: every control reads as idle,
// but pause and any-key pass through, so the game can still be paused and menus driven.
class DisabledInput : public Input {
public:
    // May be empty; the two forwarding reads check it on each call.
    Host::Ref<Input> mainInput;

    // Can be called again to switch to another input, since nothing else is kept from the old one.
    void Init(Input* main) { mainInput = main; }

    float HorizontalAxis() override { return 0; }
    int HorizontalAxisDigital() override { return 0; }
    ButtonState HorizontalAxisState() override { return ButtonState::NONE; }
    float VerticalAxis() override { return 0; }
    int VerticalAxisDigital() override { return 0; }
    ButtonState VerticalAxisState() override { return ButtonState::NONE; }
    float AltHorizontalAxis() override { return 0; }
    int AltHorizontalAxisDigital() override { return 0; }
    ButtonState AltHorizontalAxisState() override { return ButtonState::NONE; }
    float AltVerticalAxis() override { return 0; }
    int AltVerticalAxisDigital() override { return 0; }
    ButtonState AltVerticalAxisState() override { return ButtonState::NONE; }
    ButtonState JumpButton() override { return ButtonState::NONE; }
    ButtonState RunButton() override { return ButtonState::NONE; }
    // Forwards the full button state, so DOWN, HELD and UP arrive unchanged.
    ButtonState PauseButton() override { return mainInput ? mainInput->PauseButton() : ButtonState::NONE; }
    ButtonState ActionButton() override { return ButtonState::NONE; }
    bool AnyKey() override { return mainInput && mainInput->AnyKey(); }
    // The index is ignored, so out-of-range values are as harmless as valid ones.
    ButtonState GetActionButtonState(int) override { return ButtonState::NONE; }
    bool SetAxis(KeyType, const std::string&, bool) override;
    bool SetKey(KeyType, KeyCode) override;
    bool SetKey(KeyType, KeyCode, int) override;
    KeyCode GetKeyForType(KeyType, int) override;
    std::string GetAxisForType(KeyType) override;
    bool SaveInputData() override;
    bool LoadInputData(const std::string&) override;
    void LoadInputData(const StandardInputData&) override;
};

} // namespace Kinetra
