#pragma once
#include "framework/core/character_events.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

class Trigger;

// A character entering or leaving a trigger, with the trigger that noticed it.
struct TriggerEventArgs : CharacterEventArgs {
    Kinetra::Trigger* Trigger = nullptr;
    TriggerEventArgs() = default;
    TriggerEventArgs(Kinetra::Character* c, Kinetra::Trigger* t) : CharacterEventArgs(c), Trigger(t) {}
};

// Base of everything that reacts to a character entering or leaving. This is the part the
// level objects need: the two events and the two calls that raise them; receivers, conditions,
// one-shot and auto-leave come with the trigger kinds.
class Trigger : public Host::Component {
public:
    EventHandler<TriggerEventArgs> TriggerEntered;
    EventHandler<TriggerEventArgs> TriggerExited;

    virtual void OnTriggerEntered(Character* character);
    virtual void OnTriggerExited(Character* character);
    // False (and nothing raised) while the trigger is switched off.
    virtual bool EnterTrigger(Character* character);
    virtual bool LeaveTrigger(Character* character);
};

} // namespace Kinetra
