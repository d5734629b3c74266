#pragma once
#include <vector>

#include "framework/core/character_events.hpp"
#include "framework/world/trigger.hpp"
#include "host/core/component.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

// Pushes every character inside the trigger on its object by a constant acceleration, fading
// to nothing at fadeWithDistance from its centre when that is above 0, or sets their velocity
// to the acceleration outright.
class WindAffector : public Host::Component {
public:
    Host::Vector2 acceleration;
    float fadeWithDistance = 0;
    bool instantlySetVelocity = false;

    Host::Ref<Trigger> myTrigger;
    std::vector<Character*> affectedCharacters;

    virtual void Init();
    virtual void ApplyEffect();
    virtual void HandleTriggerEntered(Host::Object* sender, const CharacterEventArgs& e);
    virtual void HandleTriggerExited(Host::Object* sender, const CharacterEventArgs& e);

    void OnStart() override { Init(); }
    void OnUpdate() override { ApplyEffect(); }
    void OnDestroy() override;

private:
    Host::Connection entered_, exited_;
};

} // namespace Kinetra
