#pragma once
#include <functional>

#include "host/core/event.hpp"

namespace Host {
class Component;
class Object;
} // namespace Host

namespace Kinetra {

// Follows the framework clock's pause and unpause on behalf of `owner` (the subscriptions end
// with it, or on Stop). Listen subscribes when a clock exists and, with the framework already
// paused, runs the pause handler at once.
class PauseListener {
public:
    void Listen(Host::Object* owner, std::function<void()> paused, std::function<void()> unpaused);
    // The handles know their events; tearing a scene down never has to find (or make) a clock.
    void Stop();

private:
    Host::Connection pausedEvents_, unpausedEvents_;
};

// Switches one component off for a pause and back on after it, but only when the pause was
// what switched it off: a component the game had switched off stays off.
class PauseFreeze {
public:
    void Freeze(Host::Component* c);
    void Thaw(Host::Component* c);

private:
    bool frozen_ = false;
};

} // namespace Kinetra
