#include "game/play/items/item_base.hpp"

void ItemBase::Flicker() {
    if (GameObject().IsDestroying()) return;
    StartRoutine(FlickerSteps());
}

Host::Routine ItemBase::FlickerSteps() {
    // One routine does both switches (no timed call made per blink); it dies with the
    // component, which ends the blinking with the object.
    for (;;) {
        if (Host::SpriteRenderer* sprite = GSprite.Get()) sprite->Enabled(true);
        co_await Host::Seconds(kFlickerOff);
        if (Host::SpriteRenderer* sprite = GSprite.Get()) sprite->Enabled(false);
        co_await Host::Seconds(kFlickerPeriod - kFlickerOff);
    }
}
