/*
 * Defines a purely abstract view of a moving body, so callers can read its motion and push it
 * without knowing its concrete class. State is read through const methods, while velocity,
 * position, friction, slope and layer can be changed through the non-const ones.
 */
#pragma once
#include "framework/core/animation_state.hpp"
#include "framework/core/character_events.hpp"
#include "host/core/math.hpp"

namespace Host {
class Collider2D;
}

namespace Kinetra {

// What characters and enemies share, so that platforms, hazards and bridges treat both alike.
class IMob {
public:
    virtual ~IMob() = default;
    virtual Kinetra::AnimationState AnimationState() const = 0;
    virtual int FacingDirection() const = 0;
    virtual int LastFacedDirection() const = 0;
    virtual Host::Vector2 Velocity() const = 0;
    virtual Host::Vector2 PreviousVelocity() const = 0;
    virtual float SlopeTargetRotation() const = 0;
    virtual float SlopeActualRotation() const = 0;
    virtual float PreviousRotation() const = 0;
    virtual float IgnoredSlope() const = 0;
    // Shares its name with the getter. A class that overrides just one of the pair hides the other
    // and stays abstract.
    virtual void IgnoredSlope(float value) = 0;
    virtual float MinSideAngle() const = 0;
    virtual int ZLayer() const = 0;
    virtual void ZLayer(int value) = 0;
    virtual bool Grounded() const = 0;
    virtual int GroundLayer() const = 0;
    virtual float Gravity() const = 0;
    virtual float Friction() const = 0;
    virtual void Friction(float value) = 0;
    virtual void SetVelocityX(float x) = 0;
    virtual void SetVelocityY(float y) = 0;
    virtual void Translate(float x, float y, bool applyYTransformsInWorldSpace) = 0;
    virtual bool IsColliderIgnored(const Host::Collider2D* collider) const = 0;
    // Returns the event itself by mutable reference, so a listener can subscribe through the
    // interface.
    virtual EventHandler<AnimationEventArgs>& ChangeAnimationStateEvent() = 0;
};

} // namespace Kinetra
