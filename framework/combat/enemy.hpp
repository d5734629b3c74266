#pragma once
#include "framework/combat/damage_info.hpp"
#include "framework/core/mob.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

// The framework's enemy, as far as level objects need it: a mob with health that takes
// damage. Its rays, gravity, deciders and behaviours come with the enemy body; until then
// its motion state is plain storage.
class Enemy : public Host::Component, public IMob {
public:
    int health = 1;
    int startFacingDirection = 1;

    EventHandler<DamageInfoEventArgs> Damaged;
    EventHandler<DamageInfoEventArgs> Died;

    // ---- IMob
    Kinetra::AnimationState AnimationState() const override { return animationState_; }
    int FacingDirection() const override { return facingDirection_; }
    int LastFacedDirection() const override { return facingDirection_; }
    Host::Vector2 Velocity() const override { return velocity_; }
    Host::Vector2 PreviousVelocity() const override { return previousVelocity_; }
    float SlopeTargetRotation() const override { return 0; }
    float SlopeActualRotation() const override { return 0; }
    float PreviousRotation() const override { return 0; }
    float IgnoredSlope() const override { return ignoredSlope_; }
    void IgnoredSlope(float value) override { ignoredSlope_ = value; }
    float MinSideAngle() const override { return 60; }
    int ZLayer() const override { return zLayer_; }
    void ZLayer(int value) override { zLayer_ = value; }
    bool Grounded() const override { return grounded_; }
    int GroundLayer() const override { return -1; }
    float Gravity() const override { return 0; }
    float Friction() const override { return friction_; }
    void Friction(float value) override { friction_ = value; }
    void SetVelocityX(float x) override { velocity_.x = x; }
    void SetVelocityY(float y) override { velocity_.y = y; }
    void Translate(float x, float y, bool applyYTransformsInWorldSpace) override;
    bool IsColliderIgnored(const Host::Collider2D* collider) const override {
        (void)collider;
        return false;
    }
    EventHandler<AnimationEventArgs>& ChangeAnimationStateEvent() override { return changeAnimationState_; }

    // Lowers health by the amount; raises Died at 0 or below (once), else Damaged.
    virtual void Damage(const DamageInfo& info);
    virtual void Grounded(bool g) { grounded_ = g; }

    void OnStart() override { facingDirection_ = startFacingDirection; }

protected:
    Kinetra::AnimationState animationState_ = Kinetra::AnimationState::IDLE;
    int facingDirection_ = 1;
    Host::Vector2 velocity_, previousVelocity_;
    float ignoredSlope_ = -1;
    int zLayer_ = 0;
    bool grounded_ = false;
    float friction_ = -1;
    DamageInfoEventArgs damageEventArgs_;
    EventHandler<AnimationEventArgs> changeAnimationState_;
};

} // namespace Kinetra
