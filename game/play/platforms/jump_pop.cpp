/*
 * Plays the pad's animation and bounces the hero, then stays locked for a moment.
 */
#include "game/play/platforms/jump_pop.hpp"

#include "game/play/hero/torvik.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

void JumpPop::Action() {
    if (IsAction) return;
    IsAction = true;
    // The lock is released by time alone, even if no hero was found.
    Invoke(kRearmSeconds, [this] { IsAction = false; });
    if (Host::SpriteAnimator* a = anim.Get()) a->PlayDefault();
    if (Torvik* hero = GameObject().GetEngine().FindObjectOfType<Torvik>()) hero->JumpPop(jumpValue);
}

HOST_REGISTER(JumpPop, "JumpPop", HOST_FIELD(jumpValue));
