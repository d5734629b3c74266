#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/combat/damage_info.hpp"
#include "framework/core/basic_raycast.hpp"
#include "framework/core/mob.hpp"
#include "framework/enemies/enemy_state.hpp"
#include "framework/platforms/platform.hpp"
#include "host/core/component.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

namespace Kinetra {

class Character;
class EnemyAI;
class EnemyMovement;
class EnemyMovement_Distributor;

// The framework's enemy: a mob with health and a state. Each frame it runs its own feet and
// side rays and gravity, asks its decider (EnemyAI) for the next state and hands the motion of
// the frame to its movement, or, while damaged or dead, to its death movement. It is hurt
// through its EnemyHurtBox and raises events for damage, death, harmless hits, hits it dealt
// and animation changes.
class Enemy : public Host::Component, public IMob {
public:
    static constexpr float MAX_ENEMY_SLOPE = 60;
    static constexpr float DefaultSideLookAhead = 0.05f;

    // ---- settings, in the editor's order
    int health = 1;
    float invulnerableTime = 0; // seconds of DAMAGED and of invulnerability after a hit that does not kill
    bool continueMovementOnFall = false;
    bool switchCollidersOnDirectionChange = false;
    int startFacingDirection = 1;
    bool enemyInteractsWithPlatforms = false;
    int geometryLayerMask = 1;
    bool characterCanFall = false;
    float terminalVelocity = -15;
    bool useCharacterGravity = false;
    float customGravity = -15;
    float feetHeight = 0;
    float groundedLookAhead = 0;
    float feetWidth = 0;
    bool detectSideCollisions = false;
    float sideHeight = 0;
    float sideWidth = 0;
    bool switchDirectionOnSideHit = false; // declared for the editor; the side step turns after every push-back

    EventHandler<AnimationEventArgs> ChangeAnimationState;
    EventHandler<DamageInfoEventArgs> Damaged;
    EventHandler<DamageInfoEventArgs> Died;
    EventHandler<DamageInfoEventArgs> Collided;
    EventHandler<DamageInfoEventArgs> CharacterDamaged;

    // ---- IMob
    Kinetra::AnimationState AnimationState() const override { return animationState_; }
    int FacingDirection() const override;
    int LastFacedDirection() const override { return currentFacingDirection_ == 0 ? 1 : currentFacingDirection_; }
    Host::Vector2 Velocity() const override { return velocity_; }
    Host::Vector2 PreviousVelocity() const override { return previousVelocity_; }
    float SlopeTargetRotation() const override { return slopeTargetRotation_; }
    float SlopeActualRotation() const override { return 0; }
    float PreviousRotation() const override { return previousRotation_; }
    float IgnoredSlope() const override { return ignoredSlope_; }
    // Only ever raised.
    void IgnoredSlope(float value) override {
        if (value > ignoredSlope_) ignoredSlope_ = value;
    }
    float MinSideAngle() const override { return 60; }
    int ZLayer() const override { return zLayer_; }
    void ZLayer(int value) override { zLayer_ = value; }
    bool Grounded() const override { return grounded_; }
    int GroundLayer() const override { return groundLayer_; }
    float Gravity() const override;
    float Friction() const override { return friction_; }
    void Friction(float value) override { friction_ = value; }
    // Not clamped.
    void SetVelocityX(float x) override { velocity_.x = x; }
    // Clamped at terminalVelocity.
    void SetVelocityY(float y) override;
    // With the flag, y moves along the world's vertical and x along the enemy's own x axis.
    void Translate(float x, float y, bool applyYTransformsInWorldSpace) override;
    bool IsColliderIgnored(const Host::Collider2D* collider) const override;
    EventHandler<AnimationEventArgs>& ChangeAnimationStateEvent() override { return ChangeAnimationState; }

    // ---- raising
    virtual void OnDamaged(const DamageInfo& info);
    virtual void OnDied(const DamageInfo& info);
    virtual void OnCollided(const DamageInfo& info);
    // Refreshes only the record's override.
    virtual void OnChangeAnimationState();
    virtual void OnChangeAnimationState(Kinetra::AnimationState state, Kinetra::AnimationState previousState);
    virtual void OnChangeAnimationState(Kinetra::AnimationState state, Kinetra::AnimationState previousState,
                                        int priority);
    virtual void OnCharacterDamaged(const DamageInfo& info);

    // ---- state
    // Handlers of ChangeAnimationState see the new state in the record and the old one here.
    virtual void AnimationState(Kinetra::AnimationState value);
    virtual const std::optional<std::string>& OverrideState() const { return overrideState_; }
    virtual void OverrideState(const std::optional<std::string>& value);
    virtual void Velocity(Host::Vector2 v) { velocity_ = v; }
    virtual void PreviousVelocity(Host::Vector2 v) { previousVelocity_ = v; }
    virtual bool IsInvulnerable() const { return health <= 0 || invulnerableTimer_ > 0; }
    virtual EnemyState State() const { return state_; }
    virtual void State(EnemyState s) { state_ = s; }
    virtual void SlopeTargetRotation(float r) { slopeTargetRotation_ = r; }
    virtual void PreviousRotation(float r) { previousRotation_ = r; }
    virtual EnemyAI* AI() const;
    virtual void Grounded(bool g) { grounded_ = g; }
    virtual void GroundLayer(int layer) { groundLayer_ = layer; }
    // DAMAGED or DEAD: the death movement; FALLING without continueMovementOnFall: none; else the
    // movement, or the distributor's current one.
    virtual EnemyMovement* CurrentMovement() const;
    virtual Host::Transform* CurrentTargetTransform() const;
    virtual Kinetra::Character* CurrentTarget() const;
    virtual void CurrentTarget(Kinetra::Character* target);

    // ---- steps
    virtual void Init();
    virtual void DoUpdate();
    virtual void SwitchColliders();
    virtual void DoBaseCollisions();
    virtual void DecideOnNextMovement();
    virtual void SwitchDirection();
    // The enemy's hazard or hit box damaged a character.
    virtual void HitCharacter(Kinetra::Character* character, const DamageInfo& info);
    virtual void AttackFinished();
    virtual void MovementComplete() {}
    virtual void Reset();
    virtual void Damage(const DamageInfo& info);
    virtual void Heal(int amount) { health += amount; }
    virtual void Die(const DamageInfo& info);
    virtual void AddVelocity(float x, float y);
    virtual void AddAnimationOverride(const std::optional<std::string>& name);
    virtual void RemoveAnimationOverride(const std::optional<std::string>& name);
    virtual void ApplyGravity();
    virtual void MakeInvulnerable(float time) { invulnerableTimer_ = time; }
    virtual void MakeVulnerable();
    virtual void ApplyFeetCollisions();
    virtual void ApplySideCollisions();
    virtual void AddIgnoredCollider(Host::Collider2D* collider);
    virtual void RemoveIgnoredCollider(Host::Collider2D* collider);

    // The platform the feet parented the enemy to, or none.
    Kinetra::Platform* ParentPlatform() const { return parentPlatform_.Get(); }
    float InvulnerableTimer() const { return invulnerableTimer_; }

    void OnStart() override { Init(); }
    void OnUpdate() override { DoUpdate(); }

protected:
    void ParentTo(Kinetra::Platform& platform);
    void SwitchOffCollider(const char* className);
    // The usable hit with the smallest fraction below `below` (none: -1); a usable hit has a
    // collider and a fraction above 0.
    static int ClosestUsable(std::span<const Host::RaycastHit2D> hits, float below);
    static float GroundAngle(Host::Vector2 normal);

    Host::Ref<Host::Transform> transform_;
    Host::Ref<EnemyMovement> movement_;
    Host::Ref<EnemyMovement_Distributor> distributor_; // the movement, when it is a distributor
    Host::Ref<EnemyMovement> deathMovement_;
    Host::Ref<EnemyAI> enemyAi_;
    Host::Ref<Kinetra::Character> characterForGravity_;
    Host::Ref<Kinetra::Character> currentTarget_;
    Host::Ref<Kinetra::Platform> parentPlatform_;

    Kinetra::AnimationState animationState_ = Kinetra::AnimationState::IDLE;
    std::optional<std::string> overrideState_;
    AnimationEventArgs animationEventArgs_;
    DamageInfoEventArgs damageEventArgs_;
    PlatformCollisionArgs platformCollisionArgs_;
    float invulnerableTimer_ = -1; // negative: not counting
    EnemyState state_ = EnemyState::DEFAULT;
    int currentFacingDirection_ = 1;
    std::vector<Host::Ref<Host::Transform>> collidersForSwitching_;
    std::unique_ptr<NoAllocationSmartFeetcast> rightFoot_, leftFoot_;
    std::unique_ptr<NoAllocationSmartSidecast> rightSide_, leftSide_;
    std::vector<Host::Ref<Host::Collider2D>> ignoredColliders_;

    Host::Vector2 velocity_, previousVelocity_;
    float slopeTargetRotation_ = 0;
    float previousRotation_ = 0;
    float ignoredSlope_ = 0;
    int zLayer_ = 0;
    bool grounded_ = false;
    int groundLayer_ = -1;
    float friction_ = -1;
};

} // namespace Kinetra
