#pragma once
#include <array>
#include <string>

#include "framework/combat/damage_info.hpp"
#include "framework/persistence/persistable.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class Character;

// A character's health and lives, stored as "CharacterHealth.Lives" (lives, then health).
// This is the part the level state needs: lives and health, healing, killing, and the
// Died and GameOver moments. Damage, invulnerability, immunities and the death and
// game-over actions come with the damage model.
class CharacterHealth : public Persistable {
public:
    static constexpr std::string_view UniqueDataIdentifier = "CharacterHealth.Lives";

    int startingHealth = 1;
    int maxHealth = 1;
    int startingLives = 1;
    int maxLives = 1;

    EventHandler<HealedEventArgs> Healed;
    EventHandler<DamageInfoEventArgs> Died;
    EventHandler<DamageInfoEventArgs> GameOver;
    EventHandler<HealedEventArgs> GainLives;

    virtual int CurrentHealth() const { return health; }
    virtual int CurrentLives() const { return lives; }
    // Lives become the value held to the maximum; at zero or below the character is killed.
    virtual void CurrentLives(int value);
    virtual void Heal(int amount);
    virtual void Kill();
    virtual void Kill(const DamageInfo& info);
    virtual void DoDeath(const DamageInfo& info);
    virtual void DoGameOver(const DamageInfo& info);

    // ---- Persistable
    Kinetra::Character* Character() const override;
    Host::RecordResult<std::string> SaveData() override;
    std::string Identifier() const override { return std::string(UniqueDataIdentifier); }
    std::string SavedObjectType() const override;
    std::string ApplySaveData(std::string_view text) override;
    void ResetSaveData() override;
    void Init() override;

protected:
    int health = 0;
    int lives = 0;
    bool dying = false;
    bool loaded_ = false; // a stored record was applied
    mutable Host::Ref<Kinetra::Character> character;
    DamageInfoEventArgs damageEventArgs;
};

} // namespace Kinetra
