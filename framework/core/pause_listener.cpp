/*
 * Connects pause and unpause callbacks to the framework clock, and switches single components off
 * for the length of a pause.
 */
#include "framework/core/pause_listener.hpp"

#include <utility>

#include "framework/core/time_manager.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

void PauseListener::Listen(Host::Object* owner, std::function<void()> paused, std::function<void()> unpaused) {
    if (TimeManager* clock = TimeManager::Instance()) {
        // Captures a copy of `paused`, because the handler may be called again below; `unpaused`
        // has no later use and can be moved.
        pausedEvents_ = clock->GamePaused.Subscribe(
            owner, [fn = paused](Host::Object*, const EventArgs&) { fn(); });
        unpausedEvents_ = clock->GameUnPaused.Subscribe(
            owner, [fn = std::move(unpaused)](Host::Object*, const EventArgs&) { fn(); });
    }
    if (TimeManager::Paused()) paused();
}

void PauseListener::Stop() {
    pausedEvents_.Disconnect();
    unpausedEvents_.Disconnect();
}

void PauseFreeze::Freeze(Host::Component* c) {
    // A repeated Freeze finds the component already off and leaves frozen_ set, so the next Thaw
    // still restores it.
    if (c && c->Enabled()) {
        c->Enabled(false);
        frozen_ = true;
    }
}

void PauseFreeze::Thaw(Host::Component* c) {
    if (frozen_ && c) c->Enabled(true);
    // Cleared even when the component is gone, so a later Thaw cannot act on an old pause.
    frozen_ = false;
}

} // namespace Kinetra
