// Every class of this layer that data files can name, in one list: the program and the
// tests call RegisterClasses(), which registers the layer below first. A class that is
// missing here cannot be created by name (the asset-name test finds it).
#include "host/register_classes.hpp"

#include "host/anim/animator.hpp"
#include "host/anim/sprite_animator.hpp"
#include "host/audio/audio.hpp"
#include "host/core/curve.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/render/camera.hpp"
#include "host/render/particle_system.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/render/text_mesh.hpp"
#include "host/tween/tween.hpp"
#include "host/ui/ui_button.hpp"
#include "host/ui/ui_grid.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_rect.hpp"
#include "host/ui/ui_sprite.hpp"
#include "host/ui/ui_texture.hpp"
#include "host/ui/ui_tween.hpp"
#include "host/ui/ui_widget.hpp"

// clang-format off
#define HOST_CLASSES(X) \
    /* host/anim/ */ \
    X(Animator) \
    X(SpriteAnimator) \
    /* host/audio/ */ \
    X(AudioSource) \
    /* host/core/ */ \
    X(Keyframe) \
    X(AnimationCurve) \
    /* host/physics/ */ \
    X(Collider2D) \
    X(BoxCollider2D) \
    X(CircleCollider2D) \
    X(EdgeCollider2D) \
    X(Rigidbody2D) \
    /* host/render/ */ \
    X(Camera) \
    X(ParticleSystem) \
    X(SpriteRenderer) \
    X(TextMesh) \
    /* host/tween/ */ \
    X(TweenRunner) \
    X(TweenPath) \
    /* host/ui/ */ \
    X(UIButton) \
    X(UIGrid) \
    X(UILabel) \
    X(UIRect) \
    X(UISprite) \
    X(UITexture) \
    X(UITweener) \
    X(UITweenAlpha) \
    X(UITweenPosition) \
    X(UIWidget)
// clang-format on

namespace Host {
HOST_CLASSES(HOST_DECLARE_REGISTRATION)
} // namespace Host

void Host::RegisterClasses() {
    HOST_CLASSES(HOST_RUN_REGISTRATION)
}
