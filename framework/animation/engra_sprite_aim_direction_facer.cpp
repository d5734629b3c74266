/*
 * Reads the aim direction every unpaused frame and passes the sign of its x to the inherited Face,
 * which does the mirroring.
 */
#include "framework/animation/engra_sprite_aim_direction_facer.hpp"

#include "framework/combat/projectile_aimer.hpp"
#include "framework/core/mob.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/render/sprite_renderer.hpp"

namespace Kinetra {

HOST_REGISTER(EngraSpriteAimDirectionFacer, "Kinetra::EngraSpriteAimDirectionFacer",
              HOST_BASE(EngraSpriteDirectionFacer));

void EngraSpriteAimDirectionFacer::OnStart() {
    animatable.Reset(GetComponentInParent<IMob>());
    if (!animatable) Host::Log::Warning("EngraSpriteAimDirectionFacer can't find the animatable reference");
    // The base OnStart is not called here, so both values Face multiplies must be captured in this
    // override.
    cachedScale = Transform().LocalScale();
    cachedOffset = Transform().LocalPosition();
    // IMob is an interface, so the cast reaches the component behind it, whose children are then
    // searched for the aimer.
    auto* mob = dynamic_cast<Host::Component*>(animatable.Get());
    myAimer.Reset(mob ? mob->GetComponentInChildren<ProjectileAimer>() : nullptr);
    if (!myAimer) Host::Log::Warning("EngraSpriteAimDirectionFacer can't find the ProjectileAimer");
    if (!GetComponent<Host::SpriteRenderer>())
        Host::Log::Warning("EngraSpriteAimDirectionFacer must be on the same GameObject as a SpriteRenderer");
}

void EngraSpriteAimDirectionFacer::OnUpdate() {
    if (!animatable || !myAimer || TimeManager::Paused()) return;
    // An x of exactly 0 calls neither branch, which keeps the last side.
    const float x = myAimer->GetAimDirection(animatable.Get()).x;
    if (x > 0)
        Face(1);
    else if (x < 0)
        Face(-1);
}

} // namespace Kinetra
