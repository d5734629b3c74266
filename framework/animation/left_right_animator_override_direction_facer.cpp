/*
 * Picks one of two animator controllers from the mob's last faced direction and resets the
 * animation bridge after each swap. The controller found at start serves one side and the
 * configured one the other.
 */
#include "framework/animation/left_right_animator_override_direction_facer.hpp"

#include "framework/animation/animation_bridge.hpp"
#include "framework/core/mob.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(LeftRightAnimatorOverrideDirectionFacer, "Kinetra::LeftRightAnimatorOverrideDirectionFacer",
              HOST_FIELD(controller), HOST_FIELD(flipLeftAndRight), HOST_FIELD(flipSpriteOffset));

void LeftRightAnimatorOverrideDirectionFacer::OnStart() {
    animatable.Reset(GetComponentInParent<IMob>());
    if (!animatable)
        Host::Log::Error("LeftRightAnimatorOverrideDirectionFacer can't find the animatable reference");
    cachedOffset = Transform().LocalPosition();
    myAnimator.Reset(GetComponentInChildren<Host::Animator>());
    if (!myAnimator)
        Host::Log::Error("LeftRightAnimatorOverrideDirectionFacer can't find an Animator in its children");
    else
        defaultController = myAnimator->Controller();
    bridge.Reset(GetComponentInChildren<IAnimationBridge>());
    if (!bridge)
        Host::Log::Error(
            "LeftRightAnimatorOverrideDirectionFacer can't find an animation bridge in its children");
}

void LeftRightAnimatorOverrideDirectionFacer::OnUpdate() {
    if (!animatable || TimeManager::Paused()) return;
    int d = animatable->LastFacedDirection();
    // Without a clear side, both controller and offset stay as they are.
    if (d != 1 && d != -1) return;
    // Applied before both uses below: facing 1 becomes -1, which selects `controller` and also
    // mirrors the offset.
    if (flipLeftAndRight) d = -d;
    if (Host::Animator* animator = myAnimator.Get()) {
        const Host::AnimatorControllerRef& wanted = d == 1 ? defaultController : controller;
        // Swapping only on a difference keeps the bridge from being reset every frame.
        if (animator->Controller() != wanted) {
            animator->Controller(wanted);
            if (bridge) bridge->Reset();
        }
    }
    // The offset is handled outside the animator check, so it is mirrored even when no animator
    // was found.
    if (!flipSpriteOffset) return;
    const Host::Vector3 offset{cachedOffset.x * static_cast<float>(d), cachedOffset.y, cachedOffset.z};
    if (Transform().LocalPosition() != offset) Transform().LocalPosition(offset);
}

} // namespace Kinetra
