/*
 * Implements the activation state, events and default collision handling that platforms share.
 * Activate and Deactivate notify only on a real change of state; the notification raises the event
 * and then passes the new state to the object's PersistableObject, if it has one. Init handles
 * activation on start and collects the conditions that IgnoreCollision later consults. Collide
 * sets the friction for foot contacts and leaves the rest to CustomCollide.
 */
#include "framework/platforms/platform.hpp"

#include "framework/core/additional_condition.hpp"
#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "framework/persistence/persistable_object.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(Platform, "Kinetra::Platform", HOST_ORDER(-400), HOST_FIELD(automaticActivation), HOST_FIELD(automaticDeactivation),
              HOST_FIELD(friction));

// One argument record is reused for every event of this platform, so a handler that needs the data
// later must copy it. With no handlers the record isn't updated. A mob that is null or not a
// Character is passed on as a null character.
void Platform::Raise(EventHandler<CharacterEventArgs>& event, IMob* mob) {
    if (!event.HasHandlers()) return;
    characterEventArgs.Update(dynamic_cast<Character*>(mob));
    event.Raise(this, characterEventArgs);
}

// Handlers run before the state is recorded. `mob` is null when the activation comes from Init.
void Platform::OnPlatformActivated(IMob* mob) {
    Raise(PlatformActivated, mob);
    SetPersistentState(true);
}

void Platform::OnPlatformDeactivated(IMob* mob) {
    Raise(PlatformDeactivated, mob);
    SetPersistentState(false);
}

void Platform::SetPersistentState(bool on) {
    if (auto* persistent = GetComponent<PersistableObject>()) persistent->SetState(on);
}

void Platform::OnFired(IMob* mob) { Raise(Fired, mob); }

void Platform::Init() {
    characterEventArgs = CharacterEventArgs();
    if (automaticActivation == PlatformActivationType::ACTIVATE_ON_START) {
        // The flag is set before the notification here, so handlers see an active platform; in
        // Activate they still see it inactive.
        Activated(true);
        OnPlatformActivated(nullptr);
    }
    // Gathered once, after any activation on start. Before this line has run the list is empty and
    // IgnoreCollision rejects nothing; conditions added to the object later are not picked up.
    conditions = GetComponents<AdditionalCondition>();
}

void Platform::Activate(IMob* mob) {
    if (!Activated()) OnPlatformActivated(mob);
    // The setter is called even when the platform is already active, so an override of it must
    // tolerate repeated calls with the same value. Deactivate works the same way.
    Activated(true);
}

void Platform::Deactivate(IMob* mob) {
    if (Activated()) OnPlatformDeactivated(mob);
    Activated(false);
}

bool Platform::IgnoreCollision(Character* character, BasicRaycast* ray) {
    // The first condition that fails decides, and later ones aren't asked. The std::any holds
    // exactly a BasicRaycast*, so a condition must cast it back to that pointer type. Without
    // conditions the collision counts.
    for (AdditionalCondition* c : conditions)
        if (!c->CheckCondition(character, std::any(ray))) return true;
    return false;
}

bool Platform::Collide(PlatformCollisionArgs& args) {
    // Only a foot ray with a character changes friction; other rays leave it alone. The value is
    // handed over as it is, including the default. The returned result comes from CustomCollide
    // alone.
    if (args.RaycastCollider() && args.RaycastCollider()->RaycastType() == RaycastType::FOOT && args.Character())
        args.Character()->Friction(Friction());
    return CustomCollide(args);
}

} // namespace Kinetra
