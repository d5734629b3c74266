/*
 * Combines two touch buttons into one axis value. Init looks up the button on each configured
 * object and stores it, and Value then polls both states on every call, so until Init has run the
 * axis reads 0 unless the buttons were set directly.
 */
#include "framework/input/two_button_touch_axis.hpp"

#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(TwoButtonTouchAxis, "Kinetra::TwoButtonTouchAxis", HOST_FIELD(negativeButton), HOST_FIELD(positiveButton));

namespace {
ITouchButton* ButtonOn(const Host::Ref<Host::GameObject>& object) {
    return object ? object->GetComponent<ITouchButton>() : nullptr;
}
bool Pressed(const Host::Ref<ITouchButton>& button) {
    // A missing button counts as not pressed, so an axis with one button still works in that
    // direction.
    if (!button) return false;
    const ButtonState state = button->ButtonState();
    // UP does not count, so the axis lets go in the same frame as the finger.
    return state == ButtonState::DOWN || state == ButtonState::HELD;
}
} // namespace

void TwoButtonTouchAxis::Init() {
    actualNegativeButton.Reset(ButtonOn(negativeButton));
    if (!actualNegativeButton) Host::Log::Warning("Couldn't find the negative button for the touch axis");
    actualPositiveButton.Reset(ButtonOn(positiveButton));
    if (!actualPositiveButton) Host::Log::Warning("Couldn't find the positive button for the touch axis");
}

float TwoButtonTouchAxis::Value() {
    const bool negative = Pressed(actualNegativeButton);
    const bool positive = Pressed(actualPositiveButton);
    if (negative == positive) return 0;
    return negative ? -1.0f : 1.0f;
}

} // namespace Kinetra
