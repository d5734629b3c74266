#include "framework/core/pause_listener.hpp"

#include <utility>

#include "framework/core/time_manager.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

void PauseListener::Listen(Host::Object* owner, std::function<void()> paused, std::function<void()> unpaused) {
    if (TimeManager* clock = TimeManager::Instance()) {
        pausedEvents = clock->GamePaused.Subscribe(
            owner, [fn = paused](Host::Object*, const EventArgs&) { fn(); });
        unpausedEvents = clock->GameUnPaused.Subscribe(
            owner, [fn = std::move(unpaused)](Host::Object*, const EventArgs&) { fn(); });
    }
    if (TimeManager::Paused()) paused();
}

void PauseListener::Stop() {
    pausedEvents.Disconnect();
    unpausedEvents.Disconnect();
}

void PauseFreeze::Freeze(Host::Component* c) {
    if (c && c->Enabled()) {
        c->Enabled(false);
        frozen = true;
    }
}

void PauseFreeze::Thaw(Host::Component* c) {
    if (frozen && c) c->Enabled(true);
    frozen = false;
}

} // namespace Kinetra
