#pragma once
#include "framework/combat/projectile.hpp"

namespace Kinetra {

class SpecialMovement_GrapplingHook;

// The grappling hook's head: a projectile that latches onto the scenery it touches (and is
// parented to it, so it rides along) instead of being destroyed, and that calls the grapple off
// once it flies beyond the movement's reach. It stays in the scene and is thrown again.
class GrapplingHookProjectile : public Projectile {
public:
    Host::Ref<Host::GameObject> visualComponent; // the child that shows the hook
    float projectileDelay = 0.05f;               // seconds of engine time before it shows
    bool shouldParent = true;
    Host::Ref<SpecialMovement_GrapplingHook> movement;

    bool IsVisible() const;
    void Fire(int amount, DamageType type, Host::Vector2 direction, IMob* character) override;
    void DestroyProjectile(bool isEnemyHit) override;
    void AttachToContact(Host::Transform& touched) override;
    virtual Host::Routine DelayVisualComponent();
    virtual void Hide();

    void OnLateUpdate() override;
};

} // namespace Kinetra
