#pragma once
#include <coroutine>
#include <vector>

#include "framework/combat/damage_info.hpp"
#include "framework/core/character_reference.hpp"
#include "host/core/component.hpp"
#include "host/core/ref.hpp"
#include "host/physics/collider2d.hpp"

namespace Kinetra {

class IMob;

// A trigger beside a 2D collider that damages what it touches while it is on. Attacks switch it
// on for a window of their time; it hits at most one receiver per enable and never its own mob.
class CharacterHitBox : public Host::Component, public ICharacterReference {
public:
    Host::Ref<IMob> character; // the owner
    Host::Ref<Host::Collider2D> myCollider;
    float hitTimer = 0;
    bool hasHitCharacter = false;
    DamageInfo damageInfo; // the one record it sends, refilled per hit

    // ---- ICharacterReference: the owner when it is a character
    Kinetra::Character* Character() const override;
    virtual void Character(IMob* owner) { character.Reset(owner); }

    virtual bool HasHit() const { return hasHitCharacter; }
    virtual void Init(const DamageInfo& info);
    virtual void UpdateDamageInfo(int amount, Kinetra::DamageType type);
    // On until something switches it off.
    virtual void Enable();
    // On from `enableTime` to `disableTime` seconds of framework time after the call.
    virtual void Enable(float enableTime, float disableTime);
    virtual void ForceStop();
    virtual Host::Routine DoEnable(float enableTime, float disableTime);
    virtual bool DoHit(Host::Collider2D& other);

    void OnTriggerEnter2D(Host::Collider2D& other) override { DoHit(other); }

protected:
    // The record hits are sent with: its own, or one it shares with its sender.
    virtual DamageInfo& Record() { return damageInfo; }
    void SwitchCollider(bool on);
    // The hurtable on the other collider's object (that object only), or none.
    static IHurtable* HurtableOn(const Host::Collider2D& other);
    // Points the record from the receiver to this hit box, sends it and tells the owner.
    void Send(IHurtable& hurtable, const Host::Collider2D& other);
    void TellOwner(IMob* mob);
};

// A hit box that hits each mob at most once per enable, and any number of mobs.
class CharacterHitBoxWithMultiHit : public CharacterHitBox {
public:
    std::vector<Host::Ref<IMob>> hitMobs;

    virtual bool HasHitMob(const IMob* mob) const;
    void Init(const DamageInfo& info) override;
    void Enable() override;
    void Enable(float enableTime, float disableTime) override;
    bool DoHit(Host::Collider2D& other) override;
};

} // namespace Kinetra
