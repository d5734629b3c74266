#pragma once
#include <string>
#include <vector>

#include "framework/input/input.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// Combines several inputs, such as keys and on-screen controls: every axis and button reads
// the first wrapped input, in list order, whose value is not 0 (or NONE). An empty entry, the
// combination itself, or an input that is already being read on the way here counts as no
// input.
class MultiInput : public Kinetra::Input {
public:
    std::vector<Host::Ref<Kinetra::Input>> inputs; // in priority order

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
    // True when any wrapped input's is.
    bool AnyKey() override;
    Kinetra::ButtonState GetActionButtonState(int buttonIndex) override;
    // The configuration calls are refused with a warning: configure the wrapped inputs.
    bool SetAxis(KeyType type, const std::string& axis, bool reverseAxis) override;
    bool SetKey(KeyType type, KeyCode keyCode) override;
    bool SetKey(KeyType type, KeyCode keyCode, int keyNumber) override;
    KeyCode GetKeyForType(KeyType type, int keyNumber) override;
    std::string GetAxisForType(KeyType type) override;
    bool SaveInputData() override;
    bool LoadInputData(const std::string& dataName) override;
    void LoadInputData(const StandardInputData& data) override;

protected:
    void OnStart() override;

private:
    // The first value other than R{} among the wrapped inputs; R{} when there is none.
    template <class R, class Read>
    R First(Read read);

    bool reading_ = false;
};

} // namespace Kinetra
