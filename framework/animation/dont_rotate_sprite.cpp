/*
 * Each late update recomputes the sprite's local offset and rotation from the values captured at
 * start, so no error builds up from frame to frame.
 */
#include "framework/animation/dont_rotate_sprite.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/character.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(DontRotateSprite, "Kinetra::DontRotateSprite");

void DontRotateSprite::OnStart() {
    myTransform.Reset(&Transform());
    initialRotation = Transform().Rotation();
    character.Reset(GetComponentInParent<Kinetra::Character>());
    if (!character) Host::Log::Error("Don't rotate sprite script couldn't find cahracter reference");
    relativeOffset = Transform().LocalPosition();
}

void DontRotateSprite::OnLateUpdate() {
    Host::Transform* t = myTransform.Get();
    Kinetra::Character* c = character.Get();
    if (!t || !c) return;
    // Turning the offset by the opposite of the character's rotation cancels that turn.
    const Host::Vector2 offset = Host::Rotate(relativeOffset.XY(), -c->Transform().LocalRotation());
    const Host::Vector3 position{offset.x, offset.y, relativeOffset.z};
    if (t->LocalPosition() != position) t->LocalPosition(position);
    // Wraps the sum: a start of 350 with flipped gravity gives 530, hence 170.
    const float rotation = Host::Mathf::Repeat360(initialRotation + (c->IsGravityFlipped() ? 180.0f : 0.0f));
    // Written only on a change (beyond rounding), so an upright sprite does not count as moved.
    float off = std::fabs(t->Rotation() - rotation);
    // Takes the shorter way round the circle: 359.9995 against 0 differs by 0.0005, so nothing is
    // written.
    if (std::min(off, 360.0f - off) > 1e-3f) t->Rotation(rotation);
}

} // namespace Kinetra
