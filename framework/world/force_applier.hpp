#pragma once
#include "host/core/component.hpp"
#include "host/core/ref.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace Kinetra {

class Character;

// A kinematic body on a child of the character that pushes the physics bodies it bumps into
// in proportion to the character's velocity (never downward with dontApplyDownForce).
class ForceApplier : public Host::Component {
public:
    Host::ForceMode2D forceMode = Host::ForceMode2D::Impulse;
    Host::Vector2 forceModifier{1, 1};
    bool dontApplyDownForce = true;

    Host::Ref<Kinetra::Character> character;

    virtual void Init();

    void OnStart() override { Init(); }
    void OnCollisionEnter2D(const Host::Collision2D& collision) override;
};

} // namespace Kinetra
