/*
 * Works out where a shot starts relative to its shooter and which way it flies. The base aimer
 * picks a method by aimType, and its six-way and four-way methods reshape the eight-way result.
 * The derived aimers replace these entry points to read the alternate axes, to point at a tracked
 * target, or to throw a hook by held input and speed. Not every direction has unit length: digital
 * input such as (1, 1) is returned as it is, and zero means that no direction was found.
 */
#include "framework/combat/projectile_aimer.hpp"

#include <cmath>

#include "framework/core/character.hpp"
#include "framework/core/character_loader.hpp"
#include "framework/core/mob.hpp"
#include "framework/input/input.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/input/input.hpp"
#include "host/render/camera.hpp"

namespace Kinetra {

HOST_REGISTER(ProjectileAimer, "Kinetra::ProjectileAimer", HOST_FIELD(aimType), HOST_FIELD(offset),
              HOST_FIELD(angle), HOST_FIELD(canAimWhenCrouched), HOST_FIELD(crouchOffset));
HOST_REGISTER(AlternateAxisAimer, "Kinetra::AlternateAxisAimer", HOST_BASE(ProjectileAimer));
HOST_REGISTER(AutoAimProjectileAimer, "Kinetra::AutoAimProjectileAimer", HOST_BASE(ProjectileAimer),
              HOST_FIELD(offsetDistance));
HOST_REGISTER(GrappleAimer, "Kinetra::GrappleAimer", HOST_BASE(ProjectileAimer), HOST_FIELD(offsetFortyFive),
              HOST_FIELD(speedAffectsAngleFactor));

namespace {

Host::Vector2 Position(IMob* mob) {
    // IMob is not itself a component, so this casts across to the object's component side. Null,
    // or a mob that is no component, yields the origin.
    auto* c = dynamic_cast<Host::Component*>(mob);
    if (!c) return {};
    const Host::Vector3 p = c->Transform().Position();
    return {p.x, p.y};
}

} // namespace

int ProjectileAimer::Facing(const IMob* shooter) {
    return shooter ? shooter->LastFacedDirection() : 0;
}

bool ProjectileAimer::Crouching(const IMob* shooter) {
    return shooter && shooter->AnimationState() == AnimationState::CROUCH;
}

Host::Vector2 ProjectileAimer::SixWayFrom(Host::Vector2 d, int facing) {
    // With facing -1, (0, 1) becomes (-1, 1) and (0, -1) becomes (-1, -1). Sideways, diagonal and
    // zero input pass through unchanged.
    if (d.x == 0 && d.y > 0) return {static_cast<float>(facing), 1};
    if (d.x == 0 && d.y < 0) return {static_cast<float>(facing), -1};
    return d;
}

Host::Vector2 ProjectileAimer::GetAimOffset(IMob* shooter) {
    Host::Vector2 o = Crouching(shooter) ? crouchOffset : offset;
    // Mirrors the standing and the crouching offset alike; a facing of 0 keeps the right-facing
    // one.
    if (Facing(shooter) == -1) o.x = -o.x;
    return o;
}

Host::Vector2 ProjectileAimer::GetAimDirection(IMob* shooter) {
    switch (aimType) {
    case ProjectileAimingTypes::NONE:
        return shooter ? Host::Vector2{static_cast<float>(Facing(shooter)), 0} : Host::Vector2{};
    case ProjectileAimingTypes::MOUSE:
        return MouseAimDirection(shooter);
    case ProjectileAimingTypes::EIGHT_WAY:
        return EightWayAimDirection(shooter);
    case ProjectileAimingTypes::SIX_WAY:
        return SixWayAimDirection(shooter);
    case ProjectileAimingTypes::FOUR_WAY:
        return FourWayAimDirection(shooter);
    case ProjectileAimingTypes::ANGLED:
        if (!shooter) return {};
        // An angle of (3, 4) facing left gives (-0.6, 0.8).
        return Host::Vector2{angle.x * static_cast<float>(Facing(shooter)), angle.y}.Normalized();
    }
    return {};
}

Host::Vector2 ProjectileAimer::MouseAimDirection(IMob* shooter) {
    const Host::Camera* camera = Host::Camera::Main();
    const Host::Input* devices = GameObject().GetEngine().FindService<Host::Input>();
    if (!camera || !devices) return {};
    const Host::Vector2 at = Position(shooter);
    // The shooter is projected to the screen first, so that its position can be compared with the
    // pointer's.
    const Host::Vector3 screen = camera->WorldToScreenPoint({at.x, at.y, 0});
    const Host::Vector2 pointer = devices->MousePosition();
    const Host::Vector3 d{pointer.x - screen.x, pointer.y - screen.y, -screen.z};
    const float m = d.Magnitude();
    if (m <= 0) return {};
    return {d.x / m, d.y / m};
}

Host::Vector2 ProjectileAimer::EightWayAimDirection(IMob* shooter) {
    auto* c = dynamic_cast<Character*>(shooter);
    if (!c) {
        Host::Log::Error("Tried to get eight-way input but provided component was not a Character!");
        return {};
    }
    const float facing = static_cast<float>(Facing(c));
    // A crouching character shoots straight ahead whatever is held, unless canAimWhenCrouched is
    // set. The six-way and four-way methods inherit this rule.
    if (!canAimWhenCrouched && Crouching(c)) return {facing, 0};
    Input* in = c->Input();
    const Host::Vector2 d = in ? Host::Vector2{static_cast<float>(in->HorizontalAxisDigital()),
                                               static_cast<float>(in->VerticalAxisDigital())}
                               : Host::Vector2{};
    // With nothing held, the shot goes where the character faces, so it still gets a direction.
    return d.x == 0 && d.y == 0 ? Host::Vector2{facing, 0} : d;
}

Host::Vector2 ProjectileAimer::SixWayAimDirection(IMob* shooter) {
    // Tested here too, so that the log names the six-way mode; the eight-way method would report
    // its own.
    if (!dynamic_cast<Character*>(shooter)) {
        Host::Log::Error("Tried to get six-way input but provided component was not a Character!");
        return {};
    }
    return SixWayFrom(EightWayAimDirection(shooter), Facing(shooter));
}

Host::Vector2 ProjectileAimer::FourWayAimDirection(IMob* shooter) {
    if (!dynamic_cast<Character*>(shooter)) {
        Host::Log::Error("Tried to get four-way input but provided component was not a Character!");
        return {};
    }
    const Host::Vector2 d = EightWayAimDirection(shooter);
    // Vertical wins only when strictly larger, so the diagonal (1, 1) ties and becomes (1, 0),
    // while (0, 1) stays vertical.
    const Host::Vector2 dominant = std::fabs(d.y) > std::fabs(d.x) ? Host::Vector2{0, d.y} : Host::Vector2{d.x, 0};
    return dominant.Normalized(); // a zero vector stays zero
}

// ---------------------------------------------------------------- the second stick

Host::Vector2 AlternateAxisAimer::GetAimDirection(IMob* shooter) {
    auto* c = dynamic_cast<Character*>(shooter);
    if (!c) {
        Host::Log::Warning("The AlternateAxisAimer can only be attached to characters.");
        return {};
    }
    const float facing = static_cast<float>(Facing(c));
    // Stands before the switch, so the crouch rule holds for every aimType here.
    if (!canAimWhenCrouched && Crouching(c)) return {facing, 0};
    switch (aimType) {
    case ProjectileAimingTypes::EIGHT_WAY:
        return EightWayAimDirectionAlt(c);
    case ProjectileAimingTypes::SIX_WAY:
        // At rest the eight-way step already gives (facing, 0), which SixWayFrom leaves alone.
        return SixWayFrom(EightWayAimDirectionAlt(c), Facing(c));
    case ProjectileAimingTypes::ANGLED: {
        Input* in = c->Input();
        // Normalised so that only the stick's direction counts, not how far it is pushed: (0.3,
        // 0.4) becomes (0.6, 0.8). At rest the result is zero, without the fallback to the facing.
        return in ? Host::Vector2{in->AltHorizontalAxis(), in->AltVerticalAxis()}.Normalized() : Host::Vector2{};
    }
    default:
        Host::Log::Warning("The AlternateAxisAimer only supports ANGLED, EIGHT_WAY or SIX_WAY aiming.");
        return {};
    }
}

Host::Vector2 AlternateAxisAimer::EightWayAimDirectionAlt(IMob* shooter) {
    auto* c = dynamic_cast<Character*>(shooter);
    Input* in = c ? c->Input() : nullptr;
    const Host::Vector2 d = in ? Host::Vector2{static_cast<float>(in->AltHorizontalAxisDigital()),
                                               static_cast<float>(in->AltVerticalAxisDigital())}
                               : Host::Vector2{};
    return d.x == 0 && d.y == 0 ? Host::Vector2{static_cast<float>(Facing(shooter)), 0} : d;
}

// ---------------------------------------------------------------- aiming at the player

void AutoAimProjectileAimer::Init() {
    // A target set beforehand is kept, and then no subscription is made.
    if (target) return;
    if (CharacterLoader* loader = CharacterLoader::GetCharacterLoader()) {
        characterLoader.Reset(loader);
        // Each CharacterLoaded event replaces the target, so the aim moves to the newly loaded
        // character. Until the first event the target is empty and the direction zero. The handler
        // captures this, which is why OnDestroy disconnects it.
        loaded_ = loader->CharacterLoaded.Subscribe(this, [this](Host::Object*, const CharacterEventArgs& e) {
            target.Reset(e.Character);
        });
        return;
    }
    // Without a loader the scene is searched once, here, and no later character is picked up.
    target.Reset(GameObject().GetEngine().FindObjectOfType<Character>());
}

Host::Vector2 AutoAimProjectileAimer::GetAimDirection(IMob*) {
    if (!target) return {};
    const Host::Vector2 to = Position(target.Get());
    // Measured from this component's own object; the shooter passed in is not used.
    const Host::Vector3 self = Transform().Position();
    return (to - Host::Vector2{self.x, self.y}).Normalized(); // standing on the target: zero
}

Host::Vector2 AutoAimProjectileAimer::GetAimOffset(IMob* shooter) {
    // Puts the spawn point on the line to the target, offsetDistance away, so facing, crouching
    // and the base offsets play no part. Without a target it is zero.
    return GetAimDirection(shooter).Normalized() * offsetDistance;
}

// ---------------------------------------------------------------- the hook's throw

Host::Vector2 GrappleAimer::GetAimDirection(IMob* shooter) {
    auto* c = dynamic_cast<Character*>(shooter);
    if (!c) return {};
    Input* in = c->Input();
    const int h = in ? in->HorizontalAxisDigital() : 0;
    const int v = in ? in->VerticalAxisDigital() : 0;
    const float vx = c->Velocity().x;
    // Straight up needs no sideways input, plus either up held or no sideways speed. Holding a
    // side gives the diagonal even with up held, and so does letting go of everything while still
    // moving.
    if (h == 0 && (v == 1 || vx == 0)) return {0, 1};
    // Airborne at vx = 5 with a factor of 0.1, a is 0.5; facing right, (1.5, 1) normalises to
    // about (0.83, 0.55), flatter than 45 degrees. Moving against the facing steepens the throw
    // instead: vx = -5 gives (0.5, 1) before normalising. On the ground speed has no effect.
    const float a = c->Grounded() ? 0.0f : vx * speedAffectsAngleFactor;
    return Host::Vector2{a + static_cast<float>(Facing(c)), 1}.Normalized();
}

Host::Vector2 GrappleAimer::GetAimOffset(IMob* shooter) {
    auto* c = dynamic_cast<Character*>(shooter);
    if (!c) return {};
    Input* in = c->Input();
    // Decided by the held horizontal axis alone; without an input source the plain offset is used.
    return in && in->HorizontalAxisDigital() != 0 ? offsetFortyFive : offset;
}

} // namespace Kinetra
