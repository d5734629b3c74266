#pragma once
#include <cstdint>
#include <string>

#include "host/core/component.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// How a scene object shows its stored on/off state.
enum class PersistableObjectType : int32_t { ACTIVATE_DEACTIVATE = 0, DESTROY = 1, SEND_MESSAGE = 2, PLATFORM = 3, DOOR = 4 };

// Gives a level object a fixed identifier whose on/off state the scene's
// PersistableObjectManager keeps across deaths and scene loads; applies the recorded state
// when the object is created.
class PersistableObject : public Host::Component {
public:
    std::string guid;
    Host::Ref<Host::GameObject> target; // its own object when unset
    PersistableObjectType implementation = PersistableObjectType::ACTIVATE_DEACTIVATE;
    bool defaultStateIsDisabled = false;

    void SetState(bool state);
    void SetState(bool state, const std::string& extraInfo);
    virtual void ProcessState();

    void OnCreate() override;
};

} // namespace Kinetra
