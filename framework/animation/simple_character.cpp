/*
 * Keeps one playing name and at most one waiting name. PlayNow clears hasPlayed, OnUpdate sets it
 * when the animator reports a clip of that name, and SwitchAnimation reads it to choose between
 * playing at once and waiting for the next OnUpdate.
 */
#include "framework/animation/simple_character.hpp"

#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"

namespace Kinetra::CharacterSystem2D {

HOST_REGISTER(SimpleCharacter, "Kinetra::CharacterSystem2D::SimpleCharacter");

SimpleCharacter::SimpleCharacter() {
    currentAnimation.reserve(32);
    queuedAnimation.reserve(32);
}

void SimpleCharacter::OnStart() {
    myAnimator.Reset(GetComponentInChildren<Host::SpriteAnimator>());
    PlayNow("IDLE");
}

void SimpleCharacter::PlayNow(std::string_view name) {
    currentAnimation.assign(name);
    hasPlayed = false;
    if (myAnimator) myAnimator->Play(name);
}

void SimpleCharacter::SwitchAnimation(std::string_view name) {
    if (hasPlayed) {
        PlayNow(name);
        hasQueued = false;
        return;
    }
    queuedAnimation.assign(name);
    hasQueued = true;
}

void SimpleCharacter::OnUpdate() {
    Host::SpriteAnimator* animator = myAnimator.Get();
    // Without an animator both flags stay as they are, so a waiting name keeps waiting.
    if (!animator) return;
    if (const Host::SpriteClip* clip = animator->CurrentClip(); clip && clip->name == currentAnimation)
        hasPlayed = true;
    if (hasQueued) {
        hasQueued = false;
        PlayNow(queuedAnimation);
    }
}

} // namespace Kinetra::CharacterSystem2D
