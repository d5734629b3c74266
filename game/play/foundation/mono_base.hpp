#pragma once
#include "host/core/component.hpp"
#include "host/core/transform.hpp"

namespace Pelmora {

// Base of most game components. It caches its object's transform when it is created; the
// other hooks (enabled, disabled, trigger enter and exit, collision enter and exit) are the
// host's own and stay empty here.
class MonoBase : public Host::Component {
public:
    // The object's own transform; it lives as long as the object that owns this component.
    Host::Transform* trans = nullptr;

protected:
    // A derived creation hook calls this one first.
    void OnCreate() override;
};

} // namespace Pelmora
