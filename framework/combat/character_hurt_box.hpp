#pragma once
#include "framework/combat/damage_info.hpp"
#include "framework/core/character_reference.hpp"
#include "host/core/component.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class CharacterHealth;

// The part of a character that takes hits: it hands them to the character's health while it is
// enabled. Its collider is what hit boxes touch.
class CharacterHurtBox : public Host::Component, public IHurtable, public ICharacterReference {
public:
    Host::Ref<CharacterHealth> health; // found on its own object or a parent when unset

    Kinetra::Character* Character() const override;
    virtual bool IsInvulnerable() const;
    virtual void Damage(int amount);
    void Damage(const DamageInfo& info) override;
    IMob* Mob() const override;

    void OnStart() override;
};

} // namespace Kinetra
