/*
 * Throws a reusable hook: Fire launches it and shows it after a short delay, OnLateUpdate calls
 * the grapple off when it gets too far away, and a contact either latches it or ends it. Flight
 * and the range test both depend on the fired flag, so clearing it stops both. A scenery contact
 * keeps the object for another throw, while an enemy hit goes on to the delayed removal of the
 * base class.
 */
#include "framework/combat/grappling_hook_projectile.hpp"

#include "framework/combat/projectile_hit_box.hpp"
#include "framework/combat/special_movement_grappling_hook.hpp"
#include "framework/core/character.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GrapplingHookProjectile, "Kinetra::GrapplingHookProjectile", HOST_BASE(Projectile),
              HOST_FIELD(visualComponent), HOST_FIELD(projectileDelay), HOST_FIELD(shouldParent));

bool GrapplingHookProjectile::IsVisible() const {
    return visualComponent && visualComponent->ActiveSelf();
}

void GrapplingHookProjectile::Fire(int amount, DamageType type, Host::Vector2 dir, IMob* character) {
    // An earlier throw may have left the hook parented to scenery by AttachToContact. It is freed
    // before the base sets its rotation and flight, or that object would go on carrying it.
    Transform().SetParent(nullptr);
    Projectile::Fire(amount, type, dir, character);
    actualSpeed = speed;
    StartRoutine(DelayVisualComponent());
    if (projectileHitBox) projectileHitBox->GameObject().SetActive(true);
    // Looked up only while movement is empty, so a reference set beforehand or found by an earlier
    // throw is kept.
    if (!movement) {
        if (auto* c = dynamic_cast<Character*>(character))
            movement.Reset(c->GetComponentInChildren<SpecialMovement_GrapplingHook>());
        if (!movement) Host::Log::Warning("Unable to find grappling hook movement");
    }
}

Host::Routine GrapplingHookProjectile::DelayVisualComponent() {
    co_await Host::Seconds(projectileDelay);
    if (visualComponent) visualComponent->SetActive(true);
}

void GrapplingHookProjectile::OnLateUpdate() {
    if (!fired || !movement) return;
    const Host::Vector3 from = movement->Transform().Position();
    const Host::Vector3 at = Transform().Position();
    // Measured in x and y only, so depth does not count; at exactly maxDistance the grapple still
    // holds.
    if (Host::Vector2::Distance({from.x, from.y}, {at.x, at.y}) > movement->maxDistance) movement->CancelGrapple();
}

void GrapplingHookProjectile::DestroyProjectile(bool isEnemyHit) {
    fired = false;
    if (projectileHitBox) projectileHitBox->GameObject().SetActive(false);
    if (!isEnemyHit) {
        if (movement) movement->Latch(); // the hook stays where it caught
        return;
    }
    OnProjectileDestroyed(damageInfo);
    StartRoutine(DoDestroy(true));
}

void GrapplingHookProjectile::AttachToContact(Host::Transform& touched) {
    if (shouldParent) Transform().SetParent(&touched);
}

void GrapplingHookProjectile::Hide() {
    // Cancels a pending DelayVisualComponent, which would otherwise show the hook again after it
    // was hidden.
    StopAllRoutines();
    fired = false;
    if (projectileHitBox) projectileHitBox->GameObject().SetActive(false);
    if (visualComponent) visualComponent->SetActive(false);
}

} // namespace Kinetra
