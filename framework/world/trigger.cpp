/*
 * Turns enter and leave calls into events, refusing both while the component is disabled; the two
 * methods that raise the events make no such check themselves.
 */
#include "framework/world/trigger.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(Trigger, "Kinetra::Trigger");

void Trigger::OnTriggerEntered(Character* character) {
    // With no handlers subscribed, it returns before building the event arguments.
    if (!TriggerEntered.HasHandlers()) return;
    TriggerEntered.Raise(this, TriggerEventArgs(character, this));
}

void Trigger::OnTriggerExited(Character* character) {
    if (!TriggerExited.HasHandlers()) return;
    TriggerExited.Raise(this, TriggerEventArgs(character, this));
}

bool Trigger::EnterTrigger(Character* character) {
    if (!Enabled()) return false;
    OnTriggerEntered(character);
    return true;
}

bool Trigger::LeaveTrigger(Character* character) {
    if (!Enabled()) return false;
    OnTriggerExited(character);
    return true;
}

} // namespace Kinetra
