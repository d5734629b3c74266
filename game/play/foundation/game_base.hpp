#pragma once
#include <string_view>

#include "game/play/foundation/mono_base.hpp"
#include "host/anim/sprite_animator.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/core/ref.hpp"
#include "host/render/sprite_renderer.hpp"

// Base of the game's level objects (items, eggs, hazards, enemies, bullets, moving platforms,
// jump pads). Its companions are looked up on its own object when it is created; any may be
// missing.
class GameBase : public Pelmora::MonoBase {
public:
    Host::Ref<Host::SpriteAnimator> anim;
    Host::Ref<Host::BoxCollider2D> box2D;
    Host::Ref<Host::Rigidbody2D> rigid;
    Host::Ref<Host::SpriteRenderer> GSprite;

    // Plays the named clip when the animator has one; otherwise nothing happens.
    void PlayAnim(std::string_view clip);

protected:
    void OnCreate() override;
};
