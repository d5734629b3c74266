#pragma once
#include "framework/combat/basic_attacks.hpp"
#include "framework/core/character_events.hpp"

namespace Kinetra {

class CharacterHitBox;

// Basic attacks that repeat while their button is held.
class BasicAttacksWithAutoFire : public BasicAttacks {
public:
    static MovementInfo Info() { return {"Basic Attacks with Auto-fire", "Adds autofire to basic attacks."}; }
    bool CheckInput(const BasicAttackData& attack) override;
};

// Throws the character the way it faces at `dashSpeed` for the attack's time, without gravity.
class DashAttack : public BasicAttacks {
public:
    float dashSpeed = 5;
    int dashDirection = 0; // taken from the facing when the dash starts

    bool CanHaveMultipleAttacks() const override { return false; }
    bool CanUserSetAttackType() const override { return false; }
    bool ShouldApplyGravity() const override { return false; }
    bool Attack() override;
    void DoMove() override;
};

// An air attack: the character hangs for `pauseTime`, drops at `dropGravity` with the row's hit
// box live, and on landing stays put for `landingTime` with the landing hit box live, raising
// PowerBombLand once. The first row gives the landing damage and the event's name.
class PowerBombAttack : public BasicAttacks {
public:
    float pauseTime = 0.5f;
    float dropGravity = -45;
    float landingTime = 0.5f;
    float minVelocity = 0; // it starts only while minVelocity < vertical velocity < maxVelocity
    float maxVelocity = 0;
    bool requireDownKey = false;
    Host::Ref<CharacterHitBox> landingDamageHitHox;

    float isPausedTimer = 0;
    float hasLandedTimer = 0;
    bool hasLanded = false;
    AttackEventArgs attackEventArgs;
    EventHandler<AttackEventArgs> PowerBombLand;

    bool CanHaveMultipleAttacks() const override { return false; }
    bool CanUserSetAttackType() const override { return false; }
    bool ShouldApplyGravity() const override { return false; }
    void PostInit() override;
    bool CheckLocation(const BasicAttackData& attack) override;
    bool CheckInput(const BasicAttackData& attack) override;
    bool Attack() override;
    Host::Routine DoAttack(int index) override;
    void DoMove() override;
    Kinetra::AnimationState AnimationState() const override;
    virtual void OnPowerBombLand();
    virtual bool CheckVelocity();
};

} // namespace Kinetra
