#pragma once
#include <optional>
#include <string>

#include "framework/combat/damage_info.hpp"
#include "framework/core/movement/movement.hpp"

namespace Kinetra {

class IMob;

enum class AttackType : int32_t { MELEE = 0, PROJECTILE = 1 };
enum class AttackLocation : int32_t { GROUNDED = 0, AIRBORNE = 1, ANY_BUT_SPECIAL = 2, ANY = 3 };

// The character's attack system: a movement asked before every other one each frame. This
// base answers as an attack system with no attacks.
class BasicAttacks : public Movement {
public:
    static MovementInfo Info() { return {"Basic Attacks", "Basic Attack class."}; }
    MovementFamily Family() const final { return MovementFamily::ATTACK; }
    // True for attacks that may start while another attack runs (combos).
    virtual bool CanStartDuringAttack() const { return false; }

    virtual bool IsAttacking() const { return false; }
    virtual const std::optional<std::string>& ActiveAttackName() const {
        static const std::optional<std::string> none;
        return none;
    }
    virtual float ActiveAttackNormalisedTime() const { return -1; }
    virtual AttackLocation ActiveAttackLocation() const { return AttackLocation::ANY; }
    virtual bool ActiveAttackHasHit() const { return false; }
    virtual bool WantsAttack() { return false; }
    virtual bool WantsToSetAnimationState() { return false; }
    // Starts the attack; true when it takes movement control for its duration.
    virtual bool Attack() { return false; }
    virtual void InterruptAttack() {}
    virtual void HitEnemy(IMob* enemy, const DamageInfo& info) {
        (void)enemy;
        (void)info;
    }
    virtual bool BlockJump() const { return false; }
    virtual bool BlockWall() const { return false; }
    virtual bool BlockClimb() const { return false; }
    virtual bool BlockSpecial() const { return false; }
};

// Attacks that may start while another attack runs, to chain into a combo.
class ComboAttacks : public BasicAttacks {
public:
    bool CanStartDuringAttack() const final { return true; }
};

} // namespace Kinetra
