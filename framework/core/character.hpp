#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/animation_state.hpp"
#include "framework/core/basic_raycast.hpp"
#include "framework/core/character_events.hpp"
#include "framework/core/mob.hpp"
#include "framework/core/movement/movement.hpp"
#include "framework/platforms/platform.hpp"
#include "framework/combat/damage_info.hpp"
#include "framework/properties/named_properties.hpp"
#include "host/core/component.hpp"
#include "host/physics/collider2d.hpp"

namespace Kinetra {

class Gravity;
class BaseCollisions;
class Input;
class DisabledInput;
class BasicAttacks;
class DamageMovement;

// One entry of a character's movement list.
struct MovementSlot {
    Host::Ref<Movement> source;   // the component found under the character: a wrapper, or the movement itself
    Host::Ref<Movement> movement; // what runs: the wrapper's variant, or the source; empty when it could not be made
    MovementFamily family = MovementFamily::OTHER; // of `movement`, kept so arbitration needs no casts
    bool combo = false;                            // an attack that may start while another one runs
};

// A read-only view of a character's movement list: entry i is the movement that runs for it,
// or none.
class MovementList {
public:
    class iterator {
    public:
        explicit iterator(const MovementSlot* slot) : at(slot) {}
        Movement* operator*() const { return at->movement.Get(); }
        iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        const MovementSlot* at;
    };

    explicit MovementList(const std::vector<MovementSlot>& slots) : slots(&slots) {}
    size_t size() const { return slots->size(); }
    bool empty() const { return slots->empty(); }
    Movement* operator[](size_t i) const { return (*slots)[i].movement.Get(); }
    iterator begin() const { return iterator(slots->data()); }
    iterator end() const { return iterator(slots->data() + slots->size()); }

private:
    const std::vector<MovementSlot>* slots;
};

enum class CharacterRotationType : int32_t { TRANSFORM_TO_AVERAGE = 0, COLLIDING_TO_AVERAGE = 1, MIDDLE_TO_AVERAGE = 2 };

struct CharacterRotationTypeExtensions {
    // The editor's text for a rotation type.
    static const char* GetDescription(CharacterRotationType type);
};

// The framework's 2D character controller. Every frame it hands control to exactly one of its
// movements, lets it move the body, resolves collisions by rays, tracks grounded, ladder, wall
// and slope state, and raises animation-state changes.
class Character : public Host::Component, public IMob {
public:
    static constexpr float DefaultFeetLookAhead = 0.2f;
    static constexpr float DefaultSideLookAhead = 0.1f;
    static constexpr float DefaultGroundedLookAhead = 0.05f;
    static constexpr float DefaultFallSpeedForIgnoreHeadCollisions = 0.2f;
    static constexpr float DefaultTerminalVelocity = -15;
    static constexpr float DefaultMaxSlopeRotation = 50;
    static constexpr float DefaultRotationSpeed = 180;
    static constexpr float DefaultSideAngle = 50;
    static constexpr float DefaultGroundedLeeway = 0.1f;
    static constexpr float DefaultPassthroughLeeway = -0.25f;

    // ---- Settings
    float feetLookAhead = DefaultFeetLookAhead;
    float sideLookAhead = DefaultSideLookAhead;
    float groundedLookAhead = DefaultGroundedLookAhead;
    int layerMask = 1;
    int geometryLayerMask = 1;
    int passthroughLayerMask = 0;
    float fallSpeedForIgnoreHeadCollisions = DefaultFallSpeedForIgnoreHeadCollisions;
    float timeForFallState = 0.1f;
    float terminalVelocity = DefaultTerminalVelocity;
    bool calculateSlopes = true;
    bool rotateToSlopes = false;
    float maxSlopeRotation = DefaultMaxSlopeRotation;
    float rotationSpeed = DefaultRotationSpeed;
    float sideAngle = DefaultSideAngle;
    float groundedLeeway = DefaultGroundedLeeway;
    float passthroughLeeway = DefaultPassthroughLeeway;
    bool switchCollidersOnDirectionChange = false;
    CharacterRotationType characterRotationType = CharacterRotationType::TRANSFORM_TO_AVERAGE;
    std::vector<BasicRaycast> feetColliders, leftColliders, rightColliders, headColliders;
    bool detectLaddersByTag = false;
    std::string ladderLayerOrTagName;
    Host::Ref<Kinetra::Input> input;
    bool detectAllWalls = false;
    bool detectWallsByTag = false;
    std::string wallLayerOrTagName;

    // ---- Events
    EventHandler<AnimationEventArgs> ChangeAnimationState;
    EventHandler<SceneEventArgs> WillExitScene;
    EventHandler<CharacterEventArgs> Respawned;
    EventHandler<AttackEventArgs> AttackStarted;
    EventHandler<AttackEventArgs> AttackFinished;
    EventHandler<ExtraDamageInfoEventArgs> AttackCausedDamage;

    Character();
    ~Character() override;

    // ---- IMob
    Kinetra::AnimationState AnimationState() const override { return animationState; }
    virtual void AnimationState(Kinetra::AnimationState state);
    int FacingDirection() const override;
    int LastFacedDirection() const override;
    Host::Vector2 Velocity() const override { return velocity; }
    virtual void Velocity(Host::Vector2 v) { velocity = v; }
    Host::Vector2 PreviousVelocity() const override { return previousVelocity; }
    virtual void PreviousVelocity(Host::Vector2 v) { previousVelocity = v; }
    float SlopeTargetRotation() const override { return slope; }
    float SlopeActualRotation() const override;
    float PreviousRotation() const override { return previousRotationProperty; }
    float IgnoredSlope() const override { return ignoredSlope; }
    void IgnoredSlope(float value) override;
    float MinSideAngle() const override { return sideAngle; }
    int ZLayer() const override { return zLayer; }
    void ZLayer(int value) override { zLayer = value; }
    bool Grounded() const override;
    int GroundLayer() const override { return groundLayer; }
    virtual void GroundLayer(int l) { groundLayer = l; }
    float Gravity() const override;
    float Friction() const override { return friction; }
    void Friction(float value) override { friction = value; }
    void SetVelocityX(float x) override;
    void SetVelocityY(float y) override;
    void Translate(float x, float y, bool applyTransformsInWorldSpace) override;
    bool IsColliderIgnored(const Host::Collider2D* collider) const override;
    EventHandler<AnimationEventArgs>& ChangeAnimationStateEvent() override { return ChangeAnimationState; }

    // ---- State
    const std::vector<BasicRaycast*>& Colliders() {
        if (!collidersBuilt) BuildColliders();
        return colliders;
    }
    std::vector<std::span<const Host::RaycastHit2D>>& CurrentCollisions() { return currentCollisions; }
    // The indices (into Colliders()) of the rays the last pass of DoBaseCollisionsForRaycastType
    // cast, and that pass's mask.
    std::span<const size_t> PassRays() const { return {passRays_.data(), passRayCount_}; }
    RaycastType PassMask() const { return passMask_; }
    Kinetra::Input* Input() const { return input.Get(); }
    Kinetra::VelocityType VelocityType() const;
    virtual void Grounded(bool g) { grounded = g; }
    bool OnLadder() const { return onLadder; }
    void OnLadder(bool v) { onLadder = v; }
    float TimeSinceGrounded() const { return timeSinceGrounded; }
    void TimeSinceGrounded(float t) { timeSinceGrounded = t; }
    float TimeSinceGroundedOrOnLadder() const { return timeSinceGroundedOrOnLadder; }
    void TimeSinceGroundedOrOnLadder(float t) { timeSinceGroundedOrOnLadder = t; }
    float TimeFalling() const { return timeFalling; }
    void TimeFalling(float t) { timeFalling = t; }
    float TimeSinceSlope() const { return timeSinceSlope; }
    void TimeSinceSlope(float t) { timeSinceSlope = t; }
    float DefaultGravity() const;
    Kinetra::Gravity* GravityComponent() const { return gravityComponent; }
    Host::Collider2D* CurrentLadder() const { return currentLadder.Get(); }
    Host::Collider2D* CurrentWall() const { return currentWall.Get(); }
    int CurrentWallCollider() const { return currentWallCollider; }
    RaycastType ParentRaycastType() const { return parentRaycastType; }
    void ParentRaycastType(RaycastType t) { parentRaycastType = t; }
    Kinetra::Platform* ParentPlatform() const { return parentPlatform.Get(); }
    virtual void ParentPlatform(Kinetra::Platform* platform);
    Kinetra::Platform* StoodOnPlatform() const { return stoodOnPlatform.Get(); }
    void StoodOnPlatform(Kinetra::Platform* p) { stoodOnPlatform.Reset(p); }
    bool IsGravityFlipped() const;
    const std::optional<std::string>& OverrideState() const { return overrideState; }
    void OverrideState(const std::optional<std::string>& state);
    Movement* DefaultGroundMovement() const { return MovementAt(defaultGroundMovement); }
    Movement* DefaultAirMovement() const { return MovementAt(defaultAirMovement); }
    Movement* ActiveMovement() const { return MovementAt(activeMovement); }
    int ActiveMovementIndex() const { return activeMovement; }
    MovementList Movements() const { return MovementList(movements); }
    int FootCount() const { return static_cast<int>(feetRays.size()); }
    int GroundedFootCount() const { return groundedFootCount; }
    void GroundedFootCount(int c) { groundedFootCount = c; }
    int CurrentWallColliderCount() const { return currentWallColliderCount; }
    void CurrentWallColliderCount(int c) { currentWallColliderCount = c; }
    bool WouldHitHeadThisFrame() const { return wouldHitHeadThisFrame; }
    void WouldHitHeadThisFrame(bool v) { wouldHitHeadThisFrame = v; }
    Host::Collider2D* GroundCollider() const { return groundCollider.Get(); }
    void GroundCollider(Host::Collider2D* c) { groundCollider.Reset(c); }
    bool RawGrounded() const { return grounded; }
    int AnimationPriority() const { return animationPriority; }
    bool IsAttacking() const;
    float AttackNormalisedTime() const;
    const std::optional<std::string>& AttackName() const;
    int AttackLocation() const; // AttackLocation of the running attack; ANY (3) when none
    bool AttackHasHit() const;
    // False exactly while a disabled input stands in for the character's input.
    bool InputEnabled() const;
    void InputEnabled(bool on);
    float BottomOfFeet();
    float RightExtent();
    float LeftExtent();

    // ---- Operations
    virtual void OnChangeAnimationState();
    virtual void OnChangeAnimationState(Kinetra::AnimationState state, Kinetra::AnimationState previousState);
    virtual void OnChangeAnimationState(Kinetra::AnimationState state, Kinetra::AnimationState previousState, int priority);
    virtual void AddVelocity(float x, float y, bool velocityIsInWorldSpace);
    virtual void DoBaseCollisionsForRaycastType(RaycastType mask);
    virtual Host::RaycastHit2D GetClosestCollision(int index);
    virtual Host::Vector2 ApplyBaseCollisionsForRaycastType(RaycastType type);
    virtual void ForceAnimation(Kinetra::AnimationState state, float minimumTime);
    virtual void AddAnimationOverride(const std::optional<std::string>& overrideState);
    virtual void RemoveAnimationOverride(const std::string& overrideState);
    virtual void OnSceneWillExit(const std::string& newSceneName);
    virtual void OnRespawned();
    virtual void OnAttackStarted();
    virtual void OnAttackFinished();
    virtual void OnAttackCausedDamage(IMob* enemy, const DamageInfo& info);
    virtual void Damage(const DamageInfo& info);
    virtual void Kill(const DamageInfo& info);
    virtual void Respawn();
    virtual void AboutToExitScene(const std::string& newSceneName);
    virtual void FinishedAttack();
    virtual void HitEnemy(IMob* enemy, const DamageInfo& info);
    virtual void AddIgnoredCollider(const Host::Collider2D* c);
    virtual void RemoveIgnoredCollider(const Host::Collider2D* c);
    virtual void Init();
    virtual void SetGrounded();
    virtual void TransitionMovementControl();
    virtual void DoBaseCollisions(RaycastType mask);
    virtual void CheckForLadder();
    virtual void UpdateCurrentWall();
    virtual void DoRotation();
    virtual void CalculateTargetRotation();
    virtual void UpdateClosestColliders(RaycastType mask);
    virtual void SwitchColliders();
    // Tagged settings (framework/properties/): every setting of the tag `name` in the movements
    // of the character, except those whose class is one of `excludedTypes`. The map is built
    // once, at the end of Init.
    virtual void SetTaggedProperty(const std::string& name, const TaggedValue& value) { SetTaggedProperty(name, value, {}); }
    virtual void SetTaggedProperty(const std::string& name, const TaggedValue& value,
                                   const NamedProperties::ExcludedTypes& excludedTypes) {
        namedProperties.Set(name, value, Movements(), excludedTypes);
    }
    virtual void AddToTaggedProperty(const std::string& name, float value) { AddToTaggedProperty(name, value, {}); }
    virtual void AddToTaggedProperty(const std::string& name, float value, const NamedProperties::ExcludedTypes& excludedTypes) {
        namedProperties.Add(name, value, Movements(), excludedTypes);
    }
    virtual void MultiplyTaggedProperty(const std::string& name, float value) { MultiplyTaggedProperty(name, value, {}); }
    virtual void MultiplyTaggedProperty(const std::string& name, float value,
                                        const NamedProperties::ExcludedTypes& excludedTypes) {
        namedProperties.Multiply(name, value, Movements(), excludedTypes);
    }
    virtual void CreateNamedPropertiesDictionary() { namedProperties.Build(Movements()); }
    // Makes `index` the movement in control without the arbitration (damage, death, respawn).
    void SetActiveMovement(int index) { activeMovement = index; }
    // Marks the movement list of every character on `object` or above it as stale, to be rebuilt
    // before its next use; movements call it from their creation and destruction hooks.
    static void MovementsChanged(Host::GameObject& object);

    // The per-frame step, exposed so tests and owners can drive it directly.
    void FrameStep();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

protected:
    bool HasSlot(int index) const { return index >= 0 && index < static_cast<int>(movements.size()); }
    Movement* MovementAt(int index) const { return HasSlot(index) ? movements[static_cast<size_t>(index)].movement.Get() : nullptr; }
    MovementFamily FamilyAt(int index) const {
        return HasSlot(index) ? movements[static_cast<size_t>(index)].family : MovementFamily::OTHER;
    }
    BasicAttacks* AttackAt(int index) const;
    DamageMovement* DamageAt(int index) const; // a damage or death movement
    void InitMovement(MovementSlot& slot);
    // The defaults of each family: its last member in list order (a wrapper by its own family).
    void ClaimDefaults();
    // What arbitration reads of the movement list, worked out when it changes: the fewest wall
    // rays any wall movement needs, and whether any attack is in it.
    void UpdateListSummary();
    // Rebuilds a stale list, except inside the frame step, which keeps the list it started with.
    void RefreshMovements();
    // Collects the movements again: those still there keep their entries and the one in
    // control keeps it; newcomers are initialised; the defaults are claimed again. When the
    // movement in control is gone, the preferred default takes control.
    void RebuildMovements();
    // The default for when nothing wants control: ground when standing, air otherwise, or the
    // other one when that family has no movement left.
    int PreferredDefault() const;
    void TakeDefaultControl(int index);
    void ReplaceRays();
    void BuildColliders();
    // The closest hit of ray `i` (of `type`) among its current collisions.
    void UpdateClosestCollider(size_t i, RaycastType type);
    void Abort(const char* text);
    void SetHurtBoxEnabled(bool on);
    void InterruptRunningAttack();
    bool MovementEligible(Movement* m, bool attackPass, Kinetra::Platform* wallPlatform);
    BasicAttacks* RunningAttack() const;

    Kinetra::Gravity* gravityComponent = nullptr;        // on the same object
    BaseCollisions* baseMovement = nullptr;              // on the same object
    std::vector<MovementSlot> movements;                 // components of this object and its children
    bool movementsStale = false;                         // a movement was added or destroyed since the list was built
    bool stepping = false;                               // inside FrameStep: the list stays as it is
    int activeMovement = -1;
    int activeAttack = -1;
    int defaultGroundMovement = -1, defaultAirMovement = -1, defaultLadderMovement = -1, defaultWallMovement = -1,
        defaultDamageMovement = -1, defaultDeathMovement = -1, defaultAttackMovement = -1;
    Host::Ref<Host::Collider2D> currentLadder;
    Host::Ref<Host::Collider2D> currentWall;
    int currentWallCollider = -1;
    Kinetra::AnimationState animationState = Kinetra::AnimationState::IDLE;
    Host::Ref<Kinetra::Platform> parentPlatform;
    Host::Ref<Host::Transform> parentTransform;
    RaycastType parentRaycastType = RaycastType::NONE;
    Host::Ref<Kinetra::Platform> stoodOnPlatform;

    std::vector<std::unique_ptr<BasicRaycast>> feetRays, leftRays, rightRays, headRays;
    std::vector<BasicRaycast*> colliders;
    RayBatch rayBatch; // the probes of one pass of rays
    std::vector<size_t> passRays_; // the indices of that pass's rays, the first passRayCount_ entries
    size_t passRayCount_ = 0;
    RaycastType passMask_ = RaycastType::NONE;
    bool collidersBuilt = false;
    std::vector<std::span<const Host::RaycastHit2D>> currentCollisions;
    std::vector<int> closestColliders;

    float slope = 0;
    int rotationPoint = -1;
    int animationPriority = 0;
    std::optional<std::string> overrideState;
    Kinetra::AnimationState forcedAnimationState = Kinetra::AnimationState::NONE;
    float forcedAnimationTime = 0;
    AnimationEventArgs animationEventArgs;
    std::unique_ptr<AttackEventArgs> attackEventArgs;
    ExtraDamageInfoEventArgs damageEventArgs;
    Host::Ref<DisabledInput> disabledInput;
    Host::Ref<Kinetra::Input> cachedInput;
    float ignoredSlope = -1;
    int currentFacingDirection = 0;
    bool grounded = false;
    int minimumWallColliders = 999;
    bool hasAttacks = false;
    int ladderLayerNumber = -1, wallLayerNumber = -1;
    float previousRotation = 0;
    float previousRotationProperty = 0;
    std::vector<const Host::Collider2D*> ignoredColliders;
    NamedProperties namedProperties;

    Host::Vector2 velocity, previousVelocity;
    bool onLadder = false;
    float timeSinceGrounded = 0, timeSinceGroundedOrOnLadder = 0, timeFalling = 0, timeSinceSlope = 0;
    float friction = -1;
    int zLayer = 0;
    int groundLayer = -1;
    Host::Ref<Host::Collider2D> groundCollider;
    int groundedFootCount = 0;
    int currentWallColliderCount = 0;
    bool wouldHitHeadThisFrame = false;
    bool initialised = false;
    uint64_t timersFrame = 0; // the frame whose time the grounded timers took
    uint8_t timerAdded = 0;   // which timers already took it
};

} // namespace Kinetra
