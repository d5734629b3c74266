/*
 * Looks up the companion components once, after the base hook, so PlayAnim can use the stored
 * animator or do nothing.
 */
#include "game/play/foundation/game_base.hpp"

void GameBase::OnCreate() {
    MonoBase::OnCreate();
    anim = GetComponent<Host::SpriteAnimator>();
    box2D = GetComponent<Host::BoxCollider2D>();
    rigid = GetComponent<Host::Rigidbody2D>();
    GSprite = GetComponent<Host::SpriteRenderer>();
}

void GameBase::PlayAnim(std::string_view clip) {
    if (anim && anim->HasClip(clip)) anim->Play(clip);
}
