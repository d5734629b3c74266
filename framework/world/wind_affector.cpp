/*
 * Applies wind once per update to the characters inside a trigger. Init subscribes to the
 * trigger's two events, whose handlers keep affectedCharacters in step with who is inside, and
 * ApplyEffect walks that list.
 */
#include "framework/world/wind_affector.hpp"

#include <algorithm>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(WindAffector, "Kinetra::WindAffector", HOST_FIELD(acceleration), HOST_FIELD(fadeWithDistance),
              HOST_FIELD(instantlySetVelocity));

void WindAffector::Init() {
    affectedCharacters.clear();
    affectedCharacters.reserve(4);
    myTrigger = GetComponent<Trigger>();
    if (!myTrigger) return; // nothing to listen to: the wind never pushes
    entered_ = myTrigger->TriggerEntered.Subscribe(
        this, [this](Host::Object* s, const TriggerEventArgs& e) { HandleTriggerEntered(s, e); });
    exited_ = myTrigger->TriggerExited.Subscribe(
        this, [this](Host::Object* s, const TriggerEventArgs& e) { HandleTriggerExited(s, e); });
}

void WindAffector::OnDestroy() {
    // The handlers capture this, so they must be disconnected before the component goes.
    entered_.Disconnect();
    exited_.Disconnect();
}

void WindAffector::HandleTriggerEntered(Host::Object*, const CharacterEventArgs& e) {
    // Listing a character once gives it one push per frame and lets a single exit remove it.
    if (e.Character && std::find(affectedCharacters.begin(), affectedCharacters.end(), e.Character) ==
                           affectedCharacters.end())
        affectedCharacters.push_back(e.Character);
}

void WindAffector::HandleTriggerExited(Host::Object*, const CharacterEventArgs& e) {
    auto it = std::find(affectedCharacters.begin(), affectedCharacters.end(), e.Character);
    if (it != affectedCharacters.end()) affectedCharacters.erase(it);
}

void WindAffector::ApplyEffect() {
    const float dt = TimeManager::FrameTime();
    const Host::Vector3 centre = Transform().Position();
    for (Character* c : affectedCharacters) {
        // In this mode neither frame time nor distance plays a part.
        if (instantlySetVelocity) {
            c->SetVelocityX(acceleration.x);
            c->SetVelocityY(acceleration.y);
            continue;
        }
        Host::Vector2 a = acceleration;
        if (fadeWithDistance > 0) {
            const Host::Vector3 p = c->Transform().Position();
            // With a fade distance of 4, a character 1 away gets 0.75 of the acceleration. Beyond
            // 4 the factor turns negative and would pull the character backwards, so the push is
            // set to zero.
            const float f = 1 - Host::Vector2::Distance({centre.x, centre.y}, {p.x, p.y}) / fadeWithDistance;
            a = f < 0 ? Host::Vector2{0, 0} : a * f;
        }
        c->AddVelocity(a.x * dt, a.y * dt, true);
    }
}

} // namespace Kinetra
