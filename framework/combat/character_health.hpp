#pragma once
#include <array>
#include <string>
#include <vector>

#include "framework/combat/damage_info.hpp"
#include "framework/persistence/persistable.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class Character;

// What a level does when a life is lost. The values are compared exactly: a sum matches none.
enum class DeathActionType : int32_t {
    RESPAWN = 1,
    RELOAD_SCENE = 2,
    LOAD_ANOTHER_SCENE = 4,
    SEND_MESSAGE = 8,
    CLEAR_RESPAWN_POINTS = 16,
    DESTROY_CHARACTER = 32,
    RESET_DATA = 64,
    RESET_SCORE = 128,
};

// The fraction of one kind of damage ignored (1: none taken).
struct DamageImmunity {
    Kinetra::DamageType damageType = Kinetra::DamageType::NONE;
    float immunity = 0;
};

struct DeathAction {
    DeathActionType actionType = DeathActionType::RESPAWN;
    float delay = 0; // seconds of engine time; not positive: at once, inside the call
    std::string supportingData;
    Host::Ref<Host::GameObject> supportingObject;
};

// A character's health and lives, stored as "CharacterHealth.Lives" (lives, then health). Hits
// take health and start a short invulnerability; at no health a life goes and the death actions
// run; at no lives game over is raised and the game-over actions run.
class CharacterHealth : public Persistable {
public:
    static constexpr std::string_view UniqueDataIdentifier = "CharacterHealth.Lives";

    int startingHealth = 1;
    int maxHealth = 1;
    int startingLives = 1;
    int maxLives = 1;
    float invulnerableTime = 0;
    std::vector<DamageImmunity> damageImmunity;
    std::vector<DeathAction> deathActions;
    std::vector<DeathAction> gameOverActions;
    bool skipDamageAnimationOnDeath = false;
    bool skipDeathActionsOnGameOver = false;
    bool sendEventsOnZeroDamage = false;
    bool saveHealthBetweenLevels = false;

    EventHandler<HealedEventArgs> Healed;
    EventHandler<DamageInfoEventArgs> Damaged;
    EventHandler<DamageInfoEventArgs> Died;
    EventHandler<DamageInfoEventArgs> GameOver;
    EventHandler<HealedEventArgs> GainLives;
    EventHandler<HealedEventArgs> MaxValuesUpdated;

    virtual void OnHealed(int amount);
    virtual void OnDamaged(const DamageInfo& info);
    virtual void OnDied(const DamageInfo& info);
    virtual void OnGameOver(const DamageInfo& info);
    virtual void OnGainLives(int change);
    virtual void OnMaxValuesUpdated();

    virtual bool IsInvulnerable() const { return health <= 0 || invulnerableTimer > 0; }
    virtual int CurrentHealth() const { return health; }
    // Refused at zero or below (use Kill); held to the maximum; no event.
    virtual void CurrentHealth(int value);
    virtual int MaxHealth() const { return maxHealth; }
    virtual void MaxHealth(int value);
    virtual int MaxLives() const { return maxLives; }
    virtual void MaxLives(int value);
    // 0 when the maximum is not positive.
    virtual float CurrentHealthAsPercentage() const;
    virtual int CurrentLives() const { return lives; }
    // Lives become the value held to the maximum; at zero or below the character is killed.
    virtual void CurrentLives(int value);
    virtual void Heal(int amount);
    virtual void SetInvulnerable(float time) { invulnerableTimer = time; }
    // Until SetVulnerable.
    virtual void SetInvulnerable();
    virtual void SetVulnerable() { invulnerableTimer = 0; }
    virtual void Damage(int amount);
    virtual void Damage(const DamageInfo& info);
    // Neither looks at dying or invulnerability: a kill during a death takes another life.
    virtual void Kill();
    virtual void Kill(const DamageInfo& info);
    virtual void DoDeath(const DamageInfo& info);
    virtual void DoGameOver(const DamageInfo& info);
    // Runs `action` now when its delay is not positive, else after that many seconds of engine
    // time, as long as this component lives.
    virtual void DoDeathAction(const DeathAction& action, const DamageInfo& info);

    // ---- Persistable
    Kinetra::Character* Character() const override;
    Host::RecordResult<std::string> SaveData() override;
    std::string Identifier() const override { return std::string(UniqueDataIdentifier); }
    std::string SavedObjectType() const override;
    std::string ApplySaveData(std::string_view text) override;
    void ResetSaveData() override;
    void Init() override;

    void OnStart() override;
    void OnUpdate() override;

protected:
    int health = 0;
    int lives = 0;
    float invulnerableTimer = 0;
    bool dying = false;
    mutable Host::Ref<Kinetra::Character> character;
    DamageInfoEventArgs damageEventArgs;

private:
    void RunDeathAction(const DeathAction& action);
    Host::Routine DelayedDeathAction(DeathAction action);
    void StartActions(const std::vector<DeathAction>& actions, const DamageInfo& info);
    // The death branch of a hit that took the last health.
    void Die(const DamageInfo& info);
    mutable bool initialising_ = false; // so the character query does not re-enter Init
    bool initialised_ = false;
};

} // namespace Kinetra
