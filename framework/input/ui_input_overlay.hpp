#pragma once
#include "framework/input/input.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// Shows and hides a panel of UIShowButton labels; the Tab key toggles it when `useTabKey` is on.
class UIInputOverlay : public Host::Component {
public:
    Host::Ref<Host::GameObject> visibleContent; // the panel
    bool useTabKey = true;

    // Shows the panel; every label inside it shows the controls of `input`.
    void Show(Kinetra::Input* input);
    void Hide();

    void OnUpdate() override;

private:
    // Shows the panel and refreshes its labels, handing them `input` first when asked.
    void ShowLabels(bool handInput, Kinetra::Input* input);
};

} // namespace Kinetra
