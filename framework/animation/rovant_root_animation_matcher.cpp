/*
 * Each frame the code measures how far this object stands from the character, passes the x and y
 * parts to the character's Translate and zeroes the local offset, so the next frame measures only
 * new movement.
 */
#include "framework/animation/rovant_root_animation_matcher.hpp"

#include "framework/core/character.hpp"
#include "host/anim/animator.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(RovantRootAnimationMatcher, "Kinetra::RovantRootAnimationMatcher", HOST_FIELD(character));

void RovantRootAnimationMatcher::OnStart() {
    myAnimator.Reset(GetComponent<Host::Animator>());
    if (!myAnimator) Host::Log::Warning("RovantRootAnimationMatcher couldn't find an Animator.");
    if (!character) character.Reset(GetComponentInParent<Character>());
}

void RovantRootAnimationMatcher::OnUpdate() {
    Host::Animator* animator = myAnimator.Get();
    Character* c = character.Get();
    if (!animator || !c || !animator->applyRootMotion) return;
    const Host::Vector3 d = Transform().Position() - c->Transform().Position();
    // A difference in z alone also ends here and is left standing; the reset below clears it once
    // x or y differs too.
    if (d.x == 0 && d.y == 0) return;
    c->Translate(d.x, d.y, true);
    Transform().LocalPosition({0, 0, 0});
}

} // namespace Kinetra
