#include "framework/combat/enemy.hpp"

#include <cmath>
#include <limits>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/enemies/enemy_ai.hpp"
#include "framework/enemies/enemy_hurt_box.hpp"
#include "framework/enemies/enemy_movement.hpp"
#include "framework/enemies/enemy_movement_distributor.hpp"
#include "framework/persistence/persistable_object.hpp"
#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

namespace Kinetra {

HOST_REGISTER(Enemy, "Kinetra::Enemy", HOST_FIELD(health), HOST_FIELD(invulnerableTime),
              HOST_FIELD(continueMovementOnFall), HOST_FIELD(switchCollidersOnDirectionChange),
              HOST_FIELD(startFacingDirection), HOST_FIELD(enemyInteractsWithPlatforms),
              HOST_FIELD(geometryLayerMask), HOST_FIELD(characterCanFall), HOST_FIELD(terminalVelocity),
              HOST_FIELD(useCharacterGravity), HOST_FIELD(customGravity), HOST_FIELD(feetHeight),
              HOST_FIELD(groundedLookAhead), HOST_FIELD(feetWidth), HOST_FIELD(detectSideCollisions),
              HOST_FIELD(sideHeight), HOST_FIELD(sideWidth), HOST_FIELD(switchDirectionOnSideHit));

// ---- queries

int Enemy::FacingDirection() const {
    EnemyMovement* m = movement_.Get();
    return m ? m->FacingDirection() : 0;
}

float Enemy::Gravity() const {
    if (useCharacterGravity)
        if (Kinetra::Character* c = characterForGravity_.Get()) return c->Gravity();
    return customGravity;
}

EnemyAI* Enemy::AI() const { return enemyAi_.Get(); }

EnemyMovement* Enemy::CurrentMovement() const {
    if (state_ == EnemyState::DAMAGED || state_ == EnemyState::DEAD) return deathMovement_.Get();
    if (state_ == EnemyState::FALLING && !continueMovementOnFall) return nullptr;
    if (EnemyMovement_Distributor* d = distributor_.Get()) return d->CurrentMovement();
    return movement_.Get();
}

Kinetra::Character* Enemy::CurrentTarget() const { return currentTarget_.Get(); }
void Enemy::CurrentTarget(Kinetra::Character* target) { currentTarget_.Reset(target); }

Host::Transform* Enemy::CurrentTargetTransform() const {
    Kinetra::Character* c = currentTarget_.Get();
    return c ? &c->Transform() : nullptr;
}

bool Enemy::IsColliderIgnored(const Host::Collider2D* collider) const {
    for (const auto& c : ignoredColliders_)
        if (c.Get() == collider) return true;
    return false;
}

void Enemy::AddIgnoredCollider(Host::Collider2D* collider) {
    if (collider && !IsColliderIgnored(collider)) ignoredColliders_.emplace_back(collider);
}

void Enemy::RemoveIgnoredCollider(Host::Collider2D* collider) {
    std::erase_if(ignoredColliders_, [collider](const auto& c) { return c.Get() == collider; });
}

// ---- events

void Enemy::OnDamaged(const DamageInfo& info) {
    if (!Damaged.HasHandlers()) return;
    damageEventArgs_.UpdateDamageInfoEventArgs(info);
    Damaged.Raise(this, damageEventArgs_);
}

void Enemy::OnDied(const DamageInfo& info) {
    if (!Died.HasHandlers()) return;
    damageEventArgs_.UpdateDamageInfoEventArgs(info);
    Died.Raise(this, damageEventArgs_);
}

void Enemy::OnCollided(const DamageInfo& info) {
    if (!Collided.HasHandlers()) return;
    damageEventArgs_.UpdateDamageInfoEventArgs(info);
    Collided.Raise(this, damageEventArgs_);
}

void Enemy::OnCharacterDamaged(const DamageInfo& info) {
    if (!CharacterDamaged.HasHandlers()) return;
    damageEventArgs_.UpdateDamageInfoEventArgs(info);
    CharacterDamaged.Raise(this, damageEventArgs_);
}

void Enemy::OnChangeAnimationState() {
    if (!ChangeAnimationState.HasHandlers()) return;
    animationEventArgs_.UpdateAnimationEventArgs(animationEventArgs_.State, animationEventArgs_.PreviousState,
                                                 overrideState_, animationEventArgs_.Priority);
    ChangeAnimationState.Raise(this, animationEventArgs_);
}

void Enemy::OnChangeAnimationState(Kinetra::AnimationState state, Kinetra::AnimationState previousState) {
    if (!ChangeAnimationState.HasHandlers()) return;
    animationEventArgs_.UpdateAnimationEventArgs(state, previousState, overrideState_, animationEventArgs_.Priority);
    ChangeAnimationState.Raise(this, animationEventArgs_);
}

void Enemy::OnChangeAnimationState(Kinetra::AnimationState state, Kinetra::AnimationState previousState,
                                   int priority) {
    if (!ChangeAnimationState.HasHandlers()) return;
    animationEventArgs_.UpdateAnimationEventArgs(state, previousState, overrideState_, priority);
    ChangeAnimationState.Raise(this, animationEventArgs_);
}

// ---- setters and motion

void Enemy::AnimationState(Kinetra::AnimationState value) {
    if (value == animationState_) return;
    OnChangeAnimationState(value, animationState_);
    animationState_ = value;
}

void Enemy::OverrideState(const std::optional<std::string>& value) {
    if (value == overrideState_) return;
    overrideState_ = value;
    OnChangeAnimationState();
}

void Enemy::AddAnimationOverride(const std::optional<std::string>& name) {
    if (!name) return;
    OverrideState(name);
    OnChangeAnimationState();
}

void Enemy::RemoveAnimationOverride(const std::optional<std::string>& name) {
    if (!name || name != overrideState_) return;
    OverrideState(std::nullopt);
    OnChangeAnimationState();
}

void Enemy::Translate(float x, float y, bool applyYTransformsInWorldSpace) {
    if (applyYTransformsInWorldSpace) {
        Transform().Translate({0, y, 0}, Host::Space::World);
        Transform().Translate({x, 0, 0}, Host::Space::Self);
    } else {
        Transform().Translate({x, y, 0}, Host::Space::Self);
    }
}

void Enemy::AddVelocity(float x, float y) {
    velocity_.x += x;
    velocity_.y += y;
    if (velocity_.y < terminalVelocity) velocity_.y = terminalVelocity;
}

void Enemy::SetVelocityY(float y) {
    velocity_.y = y < terminalVelocity ? terminalVelocity : y;
}

void Enemy::MakeVulnerable() {
    invulnerableTimer_ = -1;
    EnemyAI* ai = enemyAi_.Get();
    State(ai ? ai->Decide() : EnemyState::DEFAULT);
}

void Enemy::SwitchColliders() {
    for (auto& t : collidersForSwitching_)
        if (Host::Transform* tr = t.Get()) {
            Host::Vector3 p = tr->LocalPosition();
            p.x = -p.x;
            tr->LocalPosition(p);
        }
}

void Enemy::SwitchDirection() {
    if (state_ == EnemyState::DAMAGED || state_ == EnemyState::DEAD) return;
    currentFacingDirection_ = -currentFacingDirection_;
    if (switchCollidersOnDirectionChange) SwitchColliders();
    if (EnemyMovement* m = movement_.Get()) m->SwitchDirection();
    OnChangeAnimationState();
}

void Enemy::HitCharacter(Kinetra::Character* character, const DamageInfo& info) {
    if (EnemyMovement* m = movement_.Get()) m->HitCharacter(character, info);
    OnCharacterDamaged(info);
}

void Enemy::AttackFinished() {
    MovementComplete();
    if (state_ != EnemyState::DEAD && state_ != EnemyState::DAMAGED) State(EnemyState::DEFAULT);
}

void Enemy::SwitchOffCollider(const char* className) {
    for (Host::Component* c : GetComponentsInChildren<Host::Component>(true))
        if (IsOfClass(*c, className)) {
            if (auto* collider = c->GetComponent<Host::Collider2D>()) collider->Enabled(false);
            return;
        }
}

void Enemy::Reset() {
    State(EnemyState::DEFAULT);
    velocity_ = {0, 0};
    if (currentFacingDirection_ != startFacingDirection && switchCollidersOnDirectionChange) SwitchColliders();
    currentFacingDirection_ = startFacingDirection;
    for (const char* cls : {"Kinetra::EnemyHurtBox", "Kinetra::Hazard"})
        for (Host::Component* c : GetComponentsInChildren<Host::Component>(true))
            if (IsOfClass(*c, cls)) {
                if (auto* collider = c->GetComponent<Host::Collider2D>()) collider->Enabled(true);
                break;
            }
}

// ---- damage

void Enemy::Damage(const DamageInfo& info) {
    if (IsInvulnerable()) {
        OnCollided(info);
        return;
    }
    health -= info.Amount();
    if (health <= 0) {
        Die(info);
        OnDied(info);
        State(EnemyState::DEAD);
        return;
    }
    if (EnemyMovement* d = deathMovement_.Get()) d->DoDamage(info);
    OnDamaged(info);
    State(EnemyState::DAMAGED);
    invulnerableTimer_ = invulnerableTime;
}

void Enemy::Die(const DamageInfo& info) {
    if (auto* persistable = GetComponent<PersistableObject>()) persistable->SetState(false);
    EnemyMovement* d = deathMovement_.Get();
    if (!d) {
        GameObject().GetEngine().Destroy(GameObject());
        return;
    }
    d->DoDeath(info);
    SwitchOffCollider("Kinetra::EnemyHurtBox");
    SwitchOffCollider("Kinetra::EnemyHitBox");
    SwitchOffCollider("Kinetra::Hazard");
}

// ---- set-up

void Enemy::Init() {
    transform_.Reset(&Transform());

    if (auto* d = GetComponentInChildren<EnemyDeathMovement>(true))
        deathMovement_.Reset(d->Init(this));
    else
        Host::Log::Warning("Enemies should have a death movement attached. Use EnemyMovement_Damage_PlayAnimationOnly if unsure.");

    EnemyMovement* chosen = GetComponent<EnemyMovement_Distributor>();
    if (!chosen)
        for (EnemyMovement* m : GetComponents<EnemyMovement>())
            if (!dynamic_cast<EnemyDeathMovement*>(m)) chosen = m;
    if (chosen) {
        movement_.Reset(chosen->Init(this));
        distributor_.Reset(dynamic_cast<EnemyMovement_Distributor*>(movement_.Get()));
    }

    animationEventArgs_ = AnimationEventArgs(Kinetra::AnimationState::NONE, Kinetra::AnimationState::NONE, std::nullopt);
    damageEventArgs_ = DamageInfoEventArgs();
    currentFacingDirection_ = startFacingDirection;

    if (auto* ai = GetComponent<EnemyAI>()) {
        enemyAi_.Reset(ai);
        ai->Init(this);
    }

    if (switchCollidersOnDirectionChange) {
        // The enemy's own transform stays put: mirroring it would throw the enemy across its
        // parent's origin at every turn.
        for (Host::Collider2D* c : GetComponentsInChildren<Host::Collider2D>(true))
            if (&c->Transform() != &Transform()) collidersForSwitching_.emplace_back(&c->Transform());
    }

    auto setUp = [this](BasicRaycast& ray, RaycastType type, Host::Vector2 extent, float lookAhead) {
        ray.Transform(&Transform());
        ray.RaycastType(type);
        ray.Extent(extent);
        ray.LookAhead(lookAhead);
        ray.LayerMask(geometryLayerMask);
    };
    if (characterCanFall) {
        rightFoot_ = std::make_unique<NoAllocationSmartFeetcast>();
        leftFoot_ = std::make_unique<NoAllocationSmartFeetcast>();
        rightFoot_->Mob(this);
        leftFoot_->Mob(this);
        setUp(*rightFoot_, RaycastType::FOOT, {feetWidth, feetHeight}, groundedLookAhead);
        setUp(*leftFoot_, RaycastType::FOOT, {-feetWidth, feetHeight}, groundedLookAhead);
        if (useCharacterGravity) {
            characterForGravity_.Reset(GameObject().GetEngine().FindObjectOfType<Kinetra::Character>());
            if (!characterForGravity_)
                Host::Log::Warning("Enemy uses the character's gravity but no Character was found in the scene, "
                                   "using its custom gravity instead.");
        }
    }
    if (detectSideCollisions) {
        rightSide_ = std::make_unique<NoAllocationSmartSidecast>();
        leftSide_ = std::make_unique<NoAllocationSmartSidecast>();
        rightSide_->Mob(this);
        leftSide_->Mob(this);
        setUp(*rightSide_, RaycastType::SIDE_RIGHT, {sideWidth, sideHeight}, DefaultSideLookAhead);
        setUp(*leftSide_, RaycastType::SIDE_LEFT, {-sideWidth, sideHeight}, DefaultSideLookAhead);
    }

    if (enemyInteractsWithPlatforms) {
        platformCollisionArgs_.Character(this);
        Transform().SetParent(nullptr);
    }
    ignoredColliders_.clear();
}

// ---- the frame

void Enemy::DoUpdate() {
    if (!Enabled()) return;
    const float dt = TimeManager::FrameTime();

    bool decided = false;
    if (invulnerableTimer_ >= 0 && state_ != EnemyState::DEAD) {
        invulnerableTimer_ -= dt;
        if (invulnerableTimer_ <= 0) {
            State(EnemyState::DEFAULT);
            DecideOnNextMovement();
            decided = true;
        }
    }

    if (characterCanFall)
        DoBaseCollisions();
    else if (detectSideCollisions)
        ApplySideCollisions();

    if (!characterCanFall || IsInvulnerable()) {
        if (!decided) DecideOnNextMovement();
    } else if (!grounded_) {
        State(EnemyState::FALLING);
        if (!continueMovementOnFall) AnimationState(Kinetra::AnimationState::FALL);
        if (!decided) DecideOnNextMovement();
    } else if (state_ == EnemyState::FALLING) {
        State(EnemyState::DEFAULT);
        DecideOnNextMovement();
    } else if (!decided) {
        DecideOnNextMovement();
    }

    previousVelocity_ = velocity_;
    previousRotation_ = slopeTargetRotation_;

    EnemyMovement* death = deathMovement_.Get();
    EnemyMovement* move = movement_.Get();
    if (state_ == EnemyState::DEAD && death) {
        death->DoMove();
        AnimationState(death->AnimationState());
    } else if (state_ == EnemyState::DAMAGED && death) {
        death->DoMove();
        AnimationState(death->AnimationState());
        if (EnemyAI* ai = enemyAi_.Get()) ai->Damaged();
    } else if (move && (state_ != EnemyState::FALLING || continueMovementOnFall)) {
        move->DoMove();
        AnimationState(move->AnimationState());
    }

    const int facing = FacingDirection();
    if (switchCollidersOnDirectionChange && facing != 0 && currentFacingDirection_ != 0 &&
        facing != currentFacingDirection_)
        SwitchColliders();
    if (facing != 0) currentFacingDirection_ = facing;
}

void Enemy::DecideOnNextMovement() {
    EnemyAI* ai = enemyAi_.Get();
    if (!ai || state_ == EnemyState::DAMAGED || state_ == EnemyState::DEAD) return;
    if (state_ == EnemyState::FALLING && !grounded_) return;
    if (ai->UpdateTimer() || ai->Sense()) State(ai->Decide());
}

// ---- gravity and collisions

void Enemy::DoBaseCollisions() {
    if (detectSideCollisions) ApplySideCollisions();
    if (characterCanFall) {
        ApplyFeetCollisions();
        if (!grounded_) ApplyGravity();
    }
}

void Enemy::ApplyGravity() {
    const float dt = TimeManager::FrameTime();
    AddVelocity(0, dt * Gravity());
    if (velocity_.y < terminalVelocity) velocity_.y = terminalVelocity;
    Translate(0, velocity_.y * dt, false);
}

int Enemy::ClosestUsable(std::span<const Host::RaycastHit2D> hits, float below) {
    int best = -1;
    for (size_t i = 0; i < hits.size(); ++i) {
        const Host::RaycastHit2D& h = hits[i];
        if (h.collider && h.fraction > 0 && h.fraction < below) {
            below = h.fraction;
            best = static_cast<int>(i);
        }
    }
    return best;
}

float Enemy::GroundAngle(Host::Vector2 normal) {
    const float angle = std::atan2(normal.x, normal.y) * Host::Mathf::Rad2Deg;
    return angle < -MAX_ENEMY_SLOPE || angle > MAX_ENEMY_SLOPE ? 0.0f : angle;
}

void Enemy::ParentTo(Kinetra::Platform& platform) {
    if (Kinetra::Platform* old = parentPlatform_.Get()) old->UnParent(this);
    parentPlatform_.Reset(&platform);
    Transform().SetParent(&platform.Transform());
    platform.Parent(this);
}

void Enemy::ApplyFeetCollisions() {
    groundLayer_ = -1;
    grounded_ = false;
    if (!leftFoot_ || !rightFoot_) return;
    constexpr float kFar = std::numeric_limits<float>::max();
    float lowest = 0, nearest = kFar;
    float leftAngle = 0, rightAngle = 0;
    int groundedFeet = 0;
    bool parented = false;

    auto penetration = [](BasicRaycast& ray, const Host::RaycastHit2D& hit) {
        const float length = ray.Length();
        return hit.fraction * (length + ray.LookAhead()) - length;
    };
    auto platformOf = [this](const Host::RaycastHit2D& hit) -> Kinetra::Platform* {
        if (!enemyInteractsWithPlatforms) return nullptr;
        Host::GameObject* o = hit.GameObject();
        return o ? o->GetComponent<Kinetra::Platform>() : nullptr;
    };
    auto collide = [this](Kinetra::Platform& platform, BasicRaycast& ray, float p) {
        platformCollisionArgs_.RaycastCollider(&ray);
        platformCollisionArgs_.Penetration(p);
        return platform.Collide(platformCollisionArgs_);
    };

    {
        std::span<const Host::RaycastHit2D> hits = leftFoot_->GetRaycastHits();
        const int i = ClosestUsable(hits, kFar);
        if (i >= 0) {
            const Host::RaycastHit2D& hit = hits[static_cast<size_t>(i)];
            const float p = penetration(*leftFoot_, hit);
            if (Kinetra::Platform* platform = platformOf(hit); platform && collide(*platform, *leftFoot_, p)) {
                // re-parented even when it is already the parent
                ParentTo(*platform);
                parented = true;
            }
            lowest = std::min(p, 0.0f);
            if (p <= groundedLookAhead) {
                grounded_ = true;
                leftAngle = GroundAngle(hit.normal);
                nearest = p;
                if (Host::GameObject* o = hit.GameObject()) groundLayer_ = o->Layer();
                ++groundedFeet;
            }
        }
    }
    {
        std::span<const Host::RaycastHit2D> hits = rightFoot_->GetRaycastHits();
        const int i = ClosestUsable(hits, kFar);
        if (i >= 0) {
            const Host::RaycastHit2D& hit = hits[static_cast<size_t>(i)];
            const float p = penetration(*rightFoot_, hit);
            lowest = std::min(lowest, p);
            if (Kinetra::Platform* platform = platformOf(hit); platform && collide(*platform, *rightFoot_, p)) {
                if (!parented) {
                    if (parentPlatform_.Get() != platform) ParentTo(*platform);
                    parented = true;
                }
            }
            if (p <= groundedLookAhead) {
                grounded_ = true;
                nearest = std::min(nearest, p);
                rightAngle = GroundAngle(hit.normal);
                if (Host::GameObject* o = hit.GameObject()) groundLayer_ = o->Layer();
                ++groundedFeet;
            }
        }
    }

    if (grounded_ && velocity_.y <= 0) SetVelocityY(0);
    if (lowest < 0) {
        Translate(0, -lowest, false);
    } else if (grounded_ && state_ != EnemyState::DEAD && state_ != EnemyState::DAMAGED) {
        // An enemy without a movement snaps as if asked to.
        EnemyMovement* m = movement_.Get();
        if (!m || m->ShouldSnapToGround()) Translate(0, -nearest, true);
    }
    if (groundedFeet > 0) slopeTargetRotation_ = (leftAngle + rightAngle) / static_cast<float>(groundedFeet);

    if (enemyInteractsWithPlatforms && !parented) {
        Transform().SetParent(nullptr);
        if (Kinetra::Platform* old = parentPlatform_.Get()) {
            old->UnParent(this);
            parentPlatform_.Reset();
        }
    }
}

void Enemy::ApplySideCollisions() {
    if (!leftSide_ || !rightSide_) return;
    float closest = std::numeric_limits<float>::max();
    int direction = 0;
    float push = 0;

    auto pushBack = [](BasicRaycast& ray, const Host::RaycastHit2D& hit) {
        const float length = ray.Length();
        return length - hit.fraction * (length + ray.LookAhead());
    };

    std::span<const Host::RaycastHit2D> leftHits = leftSide_->GetRaycastHits();
    std::span<const Host::RaycastHit2D> rightHits = rightSide_->GetRaycastHits();
    if (currentFacingDirection_ <= 0 || velocity_.x < 0) {
        const int i = ClosestUsable(leftHits, closest);
        if (i >= 0) {
            const Host::RaycastHit2D& hit = leftHits[static_cast<size_t>(i)];
            closest = hit.fraction;
            const float b = pushBack(*leftSide_, hit);
            if (b > 0) {
                direction = -1;
                push = b;
            }
        }
    }
    if (currentFacingDirection_ >= 0 || velocity_.x > 0) {
        const int i = ClosestUsable(rightHits, closest);
        if (i >= 0) {
            const Host::RaycastHit2D& hit = rightHits[static_cast<size_t>(i)];
            const float b = pushBack(*rightSide_, hit);
            if (b > push) {
                direction = 1;
                push = b;
            }
        }
    }
    if (push > 0) {
        Translate(-static_cast<float>(direction) * push, 0, false);
        SwitchDirection();
        if ((direction == 1 && velocity_.x > 0) || (direction == -1 && velocity_.x < 0)) SetVelocityX(0);
    }
}

} // namespace Kinetra
