/*
 * Applies a remembered on/off state to a target object when the component is created. The state is
 * kept by the PersistableObjectManager under this component's guid: SetState writes it there, and
 * ProcessState reads it and acts on the target in the way the implementation field selects.
 */
#include "framework/persistence/persistable_object.hpp"

#include "framework/persistence/persistable_object_manager.hpp"
#include "framework/platforms/door.hpp"
#include "framework/platforms/platform.hpp"
#include "host/core/log.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(PersistableObject, "Kinetra::PersistableObject", HOST_FIELD(guid), HOST_FIELD(target),
              HOST_FIELD(implementation), HOST_FIELD(defaultStateIsDisabled));

void PersistableObject::OnCreate() {
    // Must come before ProcessState, which does nothing without a target.
    if (!target) target = &GameObject();
    ProcessState();
}

void PersistableObject::SetState(bool state) { SetState(state, ""); }

void PersistableObject::SetState(bool state, const std::string& extraInfo) {
    // Only records the state; the target does not change until ProcessState runs. Without a
    // manager the call has no effect.
    if (PersistableObjectManager* manager = PersistableObjectManager::Instance()) manager->SetState(guid, state, extraInfo);
}

void PersistableObject::ProcessState() {
    PersistableObjectManager* manager = PersistableObjectManager::Instance();
    // With no manager the target stays as the scene set it up.
    if (!manager || !target) return;
    const bool on = manager->GetState(guid, defaultStateIsDisabled).state;
    Host::GameObject& t = *target;
    switch (implementation) {
    case PersistableObjectType::ACTIVATE_DEACTIVATE:
        t.SetActive(on);
        break;
    case PersistableObjectType::DESTROY:
        // Only the off state acts; an object that is on is left alone.
        if (!on) t.GetEngine().Destroy(t);
        break;
    case PersistableObjectType::SEND_MESSAGE:
        t.SendMessage("SetPersistenceState", on, true);
        break;
    case PersistableObjectType::PLATFORM:
        if (auto* platform = t.GetComponent<Platform>()) {
            // Null is passed because a restored state has no character behind it.
            if (on) platform->Activate(nullptr);
            else platform->Deactivate(nullptr);
        } else {
            Host::Log::Warning("Persistence type set to PLATFORM but no Platform component was found");
        }
        break;
    case PersistableObjectType::DOOR:
        if (auto* door = t.GetComponent<Door>()) {
            // On means open for a door, and off means closed.
            if (on) door->ForceOpen();
            else door->ForceClosed();
        } else {
            Host::Log::Warning("Persistence type set to DOOR but no Door component was found");
        }
        break;
    }
}

} // namespace Kinetra
