/*
 * Switches a panel of control labels on and off, by key press or by call. Both ways of showing it
 * meet in ShowLabels, which activates the panel and then refreshes each label found inside.
 */
#include "framework/input/ui_input_overlay.hpp"

#include "framework/input/ui_show_button.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(UIInputOverlay, "Kinetra::UIInputOverlay", HOST_FIELD(visibleContent), HOST_FIELD(useTabKey));

void UIInputOverlay::OnUpdate() {
    if (!useTabKey || !visibleContent) return;
    if (!GameObject().GetEngine().Service<Host::Input>().GetKeyDown(Host::KeyCode::Tab)) return;
    if (visibleContent->ActiveSelf())
        Hide();
    else
        ShowLabels(false, nullptr);
}

void UIInputOverlay::ShowLabels(bool handInput, Kinetra::Input* input) {
    if (!visibleContent) return;
    visibleContent->SetActive(true);
    for (UIShowButton* label : visibleContent->GetComponentsInChildren<UIShowButton>(true)) {
        // Here even a null `input` is stored, which makes UpdateText search the scene again.
        if (handInput) label->input = input;
        label->UpdateText();
    }
}

void UIInputOverlay::Show(Kinetra::Input* input) {
    ShowLabels(true, input);
}

void UIInputOverlay::Hide() {
    if (visibleContent) visibleContent->SetActive(false);
}

} // namespace Kinetra
