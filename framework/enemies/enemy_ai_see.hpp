#pragma once
#include <array>

#include "framework/combat/damage_info.hpp"
#include "framework/enemies/enemy_ai.hpp"
#include "host/core/event.hpp"
#include "host/core/math.hpp"

namespace Host {
class Collider2D;
}

namespace Kinetra {

// Deciders that look for the character with a horizontal sight ray from their own position plus
// `offset`, along the way the enemy last faced, of length sightDistance against sightLayers:
// only the first collider hit counts, so an obstacle on those layers hides the character.
class EnemyAI_SeeAndCharge : public EnemyAI {
public:
    float sightDistance = 0;
    float yOffset = 0;
    int sightLayers = 0; // layer mask
    int changeSightDirection = 0; // percent chance of turning at a decision while not charging
    float chargeTime = 0; // seconds

    float chargeTimer = 0;
    Host::Vector3 offset;

    EnemyState Decide() override;
    bool Sense() override;
    void Init(Kinetra::Enemy* e) override;

    void OnCreate() override { offset = {0, yOffset, 0}; }
    void OnUpdate() override;
};

// Shoots while it has seen the character within shootStateTime seconds; otherwise patrols at a
// rate of activityRate percent of its decisions, else stays in DEFAULT.
class EnemyAI_SeeAndShoot : public EnemyAI {
public:
    float sightDistance = 5;
    float yOffset = 0;
    int sightLayers = 0; // layer mask
    float shootStateTime = 0; // seconds
    int activityRate = 0; // percent

    float shootStateTimer = 0;
    Host::Vector3 offset;

    EnemyState Decide() override;
    bool Sense() override;
    void Init(Kinetra::Enemy* e) override;

    void OnUpdate() override;

protected:
    // The character the sight ray sees first, or none.
    Kinetra::Character* SeenCharacter() const;
    int Roll() const;
};

// Shoots like SeeAndShoot, and hides for hideStateTime seconds after each damage, neither
// looking nor shooting meanwhile.
class EnemyAI_SeeAndShootWithHide : public EnemyAI_SeeAndShoot {
public:
    float hideStateTime = 5;
    float hideStateTimer = 0;

    EnemyState Decide() override;
    bool Sense() override;
    void Init(Kinetra::Enemy* e) override;
    void Damaged() override { hideStateTimer = hideStateTime; }
    virtual void EnemyDamaged(Host::Object* sender, const DamageInfoEventArgs& args);

    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    Host::Connection damaged_;
};

// Shoots like SeeAndShoot, sensing the character by its sight ray and by a circle of senseRadius
// around its position plus senseOffset (mirrored when the enemy faces left).
class EnemyAI_SenseAndShoot : public EnemyAI_SeeAndShoot {
public:
    static constexpr int MaxColliders = 8;

    float senseRadius = 1;
    Host::Vector2 senseOffset;
    int senseLayers = 0; // layer mask

    bool Sense() override;
    void Init(Kinetra::Enemy* e) override;

protected:
    std::array<Host::Ref<Host::Collider2D>, MaxColliders> colliders_;
};

namespace detail {
// The character an object names: through an ICharacterReference on it, or a Character itself.
Kinetra::Character* CharacterNamedBy(const Host::GameObject* o);
} // namespace detail

} // namespace Kinetra
