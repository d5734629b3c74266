/*
 * Polls the mob's facing each unpaused frame and mirrors the transform through Face, which derived
 * facers can call with a direction of their own.
 */
#include "framework/animation/engra_sprite_direction_facer.hpp"

#include "framework/core/mob.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(EngraSpriteDirectionFacer, "Kinetra::EngraSpriteDirectionFacer", HOST_FIELD(flipLeftAndRight),
              HOST_FIELD(flipSpriteOffset));

void EngraSpriteDirectionFacer::OnStart() {
    animatable.Reset(GetComponentInParent<IMob>());
    if (!animatable) Host::Log::Error("EngraSpriteDirectionFacer can't find the animatable reference");
    cachedScale = Transform().LocalScale();
    cachedOffset = Transform().LocalPosition();
}

void EngraSpriteDirectionFacer::OnUpdate() {
    if (!animatable || TimeManager::Paused()) return;
    const int facing = animatable->LastFacedDirection();
    // Other values, such as 0, leave the sprite on its present side.
    if (facing == 1 || facing == -1) Face(facing);
}

// Multiplies the values cached at start, not the current ones, so repeated calls for one side do
// not flip it back. A cached x scale of 2 becomes -2 for d = -1, or stays 2 with flipLeftAndRight,
// which reverses the offset's side as well.
void EngraSpriteDirectionFacer::Face(int d) {
    if (flipLeftAndRight) d = -d;
    const float f = static_cast<float>(d);
    Host::Transform& t = Transform();
    // Written only on a change, so a still sprite does not count as moved.
    const Host::Vector3 scale{cachedScale.x * f, cachedScale.y, cachedScale.z};
    if (t.LocalScale() != scale) t.LocalScale(scale);
    if (!flipSpriteOffset) return;
    const Host::Vector3 offset{cachedOffset.x * f, cachedOffset.y, cachedOffset.z};
    if (t.LocalPosition() != offset) t.LocalPosition(offset);
}

} // namespace Kinetra
