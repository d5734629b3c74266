/*
 * Writes the name of a bound control into a text label. UpdateText first fills in missing
 * references, the label from its own object and the input through FindInput, and keeps both for
 * later calls. It then asks the input for an axis or key name.
 */
#include "framework/input/ui_show_button.hpp"

#include <string>

#include "framework/input/disabled_input.hpp"
#include "framework/input/standard_input.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/ui/ui_label.hpp"

namespace Kinetra {

HOST_REGISTER(UIShowButton, "Kinetra::UIShowButton", HOST_FIELD(input), HOST_FIELD(keyType),
              HOST_FIELD(actionButton), HOST_FIELD(textField));

void UIShowButton::FindInput() {
    const std::vector<Kinetra::Input*> inputs = GameObject().GetEngine().FindObjectsOfType<Kinetra::Input>();
    auto disabled = [](Kinetra::Input* in) { return dynamic_cast<DisabledInput*>(in) != nullptr; };
    if (inputs.size() == 1) {
        // A lone DisabledInput is refused: `input` stays null, and UpdateText warns and leaves the
        // old text in place.
        if (!disabled(inputs[0])) input = inputs[0];
        return;
    }
    if (inputs.empty()) return;
    // Among several inputs the first StandardInput wins wherever it stands in the list; the cast
    // accepts derived classes too.
    for (Kinetra::Input* in : inputs)
        if (dynamic_cast<StandardInput*>(in)) {
            input = in;
            return;
        }
    // Lists of zero and one were handled above, so index 1 exists.
    input = disabled(inputs[0]) ? inputs[1] : inputs[0];
}

void UIShowButton::UpdateText() {
    if (!textField) textField = GetComponent<Host::UILabel>();
    if (!input) FindInput();
    if (!input) {
        Host::Log::Warning("UIShowButton was unable to find an input");
        return;
    }
    std::string text;
    if (keyType == KeyType::HORIZONTAL_AXIS || keyType == KeyType::VERTICAL_AXIS) {
        text = input->GetAxisForType(keyType);
        // For an input of another type the cast gives null and the axis name is shown as it is.
        if (auto* keyboard = dynamic_cast<StandardInput*>(input.Get());
            keyboard && !keyboard->enableController)
            text.clear();
    } else {
        text = Host::KeyCodeName(input->GetKeyForType(keyType, actionButton));
    }
    if (textField) textField->text = std::move(text);
}

} // namespace Kinetra
