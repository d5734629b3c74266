#pragma once
#include <cstdint>

#include "host/core/component.hpp"
#include "host/core/event.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class IMob;
class Character;
class CharacterLoader;

enum class ProjectileAimingTypes : int32_t { NONE = 0, MOUSE = 1, EIGHT_WAY = 2, SIX_WAY = 3, ANGLED = 4, FOUR_WAY = 5 };

// Where a shot leaves from and which way it flies, beside an attack system or a shooting enemy.
// Directions for the right-facing case are mirrored for a shooter that last faced left.
class ProjectileAimer : public Host::Component {
public:
    ProjectileAimingTypes aimType = ProjectileAimingTypes::NONE;
    Host::Vector2 offset;       // spawn offset facing right
    Host::Vector2 angle;        // the ANGLED direction facing right
    bool canAimWhenCrouched = false;
    Host::Vector2 crouchOffset; // spawn offset while crouching

    virtual Host::Vector2 GetAimDirection(IMob* shooter);
    virtual Host::Vector2 GetAimOffset(IMob* shooter);
    virtual Host::Vector2 MouseAimDirection(IMob* shooter);
    virtual Host::Vector2 EightWayAimDirection(IMob* shooter);
    virtual Host::Vector2 SixWayAimDirection(IMob* shooter);
    virtual Host::Vector2 FourWayAimDirection(IMob* shooter);

protected:
    static int Facing(const IMob* shooter);
    static bool Crouching(const IMob* shooter);
    // Straight up and straight down gain the facing, so six ways remain.
    static Host::Vector2 SixWayFrom(Host::Vector2 eightWay, int facing);
};

// Aims with the input's alternate axes (a second stick); characters only.
class AlternateAxisAimer : public ProjectileAimer {
public:
    Host::Vector2 GetAimDirection(IMob* shooter) override;
    virtual Host::Vector2 EightWayAimDirectionAlt(IMob* shooter);
};

// Aims at the player's character: the latest one the character loader handed out.
class AutoAimProjectileAimer : public ProjectileAimer {
public:
    float offsetDistance = 0;
    Host::Ref<IMob> target; // reads as none once the target is destroyed

    Host::Vector2 GetAimDirection(IMob* shooter) override;
    Host::Vector2 GetAimOffset(IMob* shooter) override;
    virtual void Init();

protected:
    void OnStart() override { Init(); }
    void OnDestroy() override { loaded_.Disconnect(); }

private:
    Host::Ref<CharacterLoader> characterLoader;
    Host::Connection loaded_;
};

// The grappling hook's throw: straight up, or 45 degrees ahead tilted by the airborne speed.
class GrappleAimer : public ProjectileAimer {
public:
    Host::Vector2 offsetFortyFive; // spawn offset while a direction is held (not mirrored)
    float speedAffectsAngleFactor = 0;

    Host::Vector2 GetAimDirection(IMob* shooter) override;
    Host::Vector2 GetAimOffset(IMob* shooter) override;
};

} // namespace Kinetra
