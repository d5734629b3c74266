#pragma once
#include "framework/combat/damage_info.hpp"
#include "framework/platforms/platform.hpp"
#include "host/core/ref.hpp"
#include "host/render/sprite.hpp"

namespace Host {
class Collider2D;
}

namespace Kinetra {

class Enemy;
class Item;
class RandomItemSpawner;

// An enemy's stompable head: a character landing on it bounces up at characterBobble and
// deals the enemy one HEAD_STOMP. A head whose enemy dies stops colliding.
class StompOnHead : public Platform {
public:
    float characterBobble = 6;
    DamageInfo damageInfo;
    Host::Ref<Kinetra::Enemy> enemy;

    void Init() override;
    bool Collide(PlatformCollisionArgs& args) override;
};

// A block that breaks when a character's head hits it: it hides, switches its damage collider
// on for DamageTime, raises Destroyed, and goes (or is switched off) after destroyDelay.
class DestroyOnHeadbutt : public Platform {
public:
    static constexpr float DamageTime = 0.15f;

    float destroyDelay = 1;
    Host::Ref<Host::GameObject> visibleComponent;
    bool destroy = false;
    Host::Ref<Host::Collider2D> damageCollider;
    bool isbeingDestroyed = false;
    DamageInfoEventArgs damageEventArgs;
    EventHandler<DamageInfoEventArgs> Destroyed;

    void Init() override;
    bool CustomCollide(PlatformCollisionArgs& args) override;
    virtual void DoMove() {}
    virtual void OnDestroyed(const DamageInfo& info);
    virtual void DoHeadbutt(Character* character);
    virtual Host::Routine DoNudge(Character* character);
};

// A block that gives an item (or asks a spawner) each time a head hits it, numberToSpawn
// times, nudging up by nudgeAmount each time; after the last it only nudges.
class SpawnOnHeadbutt : public Platform {
public:
    Host::Ref<Host::Collider2D> damageCollider;
    Host::Ref<Kinetra::Item> itemToAdd;
    Host::Ref<Kinetra::RandomItemSpawner> randomItemSpawner;
    int numberToSpawn = 1;
    Host::Sprite spawningStoppedSprite;
    float nudgeAmount = 0.25f;

    bool isInNudge = false;
    float velocity = 0;
    Host::Vector3 initialPosition;
    float initialVelocity = 0;
    int spawnsRemaining = 0;

    void Init() override;
    bool CustomCollide(PlatformCollisionArgs& args) override;
    virtual void DoHeadbutt(Character* character);
    virtual Host::Routine DoNudge(Character* character);
    virtual void ShowStopSpawningSprite();
};

// A platform that attacks and projectiles hurt; it breaks at health 0 or below. Once broken
// it takes no more damage.
class DestructiblePlatform : public Platform, public IHurtable {
public:
    int health = 1;
    float destroyDelay = 0;
    bool sendDamageOnDestroy = false;
    DamageInfoEventArgs damageEventArgs;
    EventHandler<DamageInfoEventArgs> Damaged;
    EventHandler<DamageInfoEventArgs> Destroyed;

    void Init() override;
    virtual void OnDamaged(const DamageInfo& info);
    virtual void OnDestroyed(const DamageInfo& info);
    void Damage(const DamageInfo& info) override;
    IMob* Mob() const override { return nullptr; }
    virtual void DoDestroy(const DamageInfo& info);
    virtual void DoDamage(const DamageInfo& info);
    virtual Host::Routine DestroyAfterDelay(DamageInfo info);

private:
    bool destroyed_ = false;
};

} // namespace Kinetra
