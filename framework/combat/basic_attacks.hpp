#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/combat/damage_info.hpp"
#include "framework/core/animation_state.hpp"
#include "framework/core/movement/movement.hpp"
#include "host/core/ref.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

class IMob;
class CharacterHitBox;
class ItemManager;
class ProjectileAimer;

enum class AttackType : int32_t { MELEE = 0, PROJECTILE = 1 };
enum class AttackLocation : int32_t { GROUNDED = 0, AIRBORNE = 1, ANY_BUT_SPECIAL = 2, ANY = 3 };

// One attack of an attack system; the list order is the priority.
struct BasicAttackData {
    std::string name;
    AttackType attackType = AttackType::MELEE;
    AttackLocation attackLocation = AttackLocation::GROUNDED;
    Kinetra::AnimationState animation = Kinetra::AnimationState::NONE;
    float attackTime = 0;
    float coolDown = 0; // after a melee attack, before any attack of the list may be wanted again
    float projectileDelay = 0;
    float attackHitBoxStart = 0; // fractions of attackTime
    float attackHitBoxEnd = 0;
    int actionButtonIndex = 0;
    Host::Ref<CharacterHitBox> hitBox;
    Kinetra::DamageType damageType = Kinetra::DamageType::NONE;
    int damageAmount = 0;
    Host::TemplateRef projectileTemplate;
    std::string ammoType; // empty: no ammunition
    bool blockJump = false;
    bool blockWall = false;
    bool blockClimb = false;
    bool blockSpecial = false;
    bool resetVelocityX = false;
    bool resetVelocityY = false;
    bool applyGravity = false;
};

// The character's attack system: a movement asked before every other one each frame. Melee rows
// switch a hit box on for a window of their time; projectile rows fire a projectile after a
// delay, spending a unit of ammunition when they name one.
class BasicAttacks : public Movement {
public:
    static MovementInfo Info() { return {"Basic Attacks", "Basic Attack class."}; }
    MovementFamily Family() const final { return MovementFamily::ATTACK; }
    // True for attacks that may start while another attack runs (combos).
    virtual bool CanStartDuringAttack() const { return false; }

    std::vector<BasicAttackData> attacks;
    bool attackSystemWantsMovementControl = false;
    bool attackSystemWantsAnimationStateOverride = false;

    int currentAttack = -1;
    float currentAttackTimer = 0;
    int deferredAttackIndex = 0;
    Host::Ref<ItemManager> itemManager;
    Host::Ref<ProjectileAimer> projectileAimer; // on the same object; shots leave ahead without one
    std::vector<float> cooldownTimers; // one per row; empty when no row has a cool-down

    // ---- Movement
    bool ShouldApplyGravity() const override;
    Kinetra::AnimationState AnimationState() const override;
    const std::optional<std::string>& OverrideState() const override;
    int AnimationPriority() const override { return IsAttacking() ? 10 : 0; }
    Movement* Init(Character* c) override;
    bool ForceMaintainControl() override { return IsAttacking() && attackSystemWantsMovementControl; }

    virtual bool IsAttacking() const { return currentAttack != -1; }
    virtual const std::optional<std::string>& ActiveAttackName() const;
    virtual float ActiveAttackNormalisedTime() const;
    virtual AttackLocation ActiveAttackLocation() const;
    virtual bool ActiveAttackHasHit() const;
    virtual bool CanHaveMultipleAttacks() const { return true; }
    virtual bool CanUserSetAttackType() const { return true; }
    virtual void PostInit();
    virtual bool WantsAttack();
    virtual bool WantsToSetAnimationState() {
        return IsAttacking() && attackSystemWantsAnimationStateOverride;
    }
    // Starts the attack; true when it takes movement control for its duration.
    virtual bool Attack();
    virtual void InterruptAttack();
    virtual void HitEnemy(IMob* enemy, const DamageInfo& info) {
        (void)enemy;
        (void)info;
    }
    virtual float GetAttackCoolDown(int index) const;
    virtual float GetAttackCoolDownRemaining(int index) const;
    virtual bool CheckLocation(const BasicAttackData& attack);
    virtual bool CheckInput(const BasicAttackData& attack);
    virtual bool CheckAmmo(const BasicAttackData& attack);
    virtual bool CheckConditions();
    virtual void ConsumeAmmo(const BasicAttackData& attack);
    virtual void StartAttack(int index);
    virtual Host::Routine DoAttack(int index);
    virtual Host::Routine DoProjectileAttack(int index);
    virtual void InstantiateProjectile() { InstantiateProjectile(-1); }
    // -1 stands for deferredAttackIndex.
    virtual void InstantiateProjectile(int index);
    virtual bool BlockJump() const { return RunningRow() && RunningRow()->blockJump; }
    virtual bool BlockWall() const { return RunningRow() && RunningRow()->blockWall; }
    virtual bool BlockClimb() const { return RunningRow() && RunningRow()->blockClimb; }
    virtual bool BlockSpecial() const { return RunningRow() && RunningRow()->blockSpecial; }

    void OnUpdate() override;

protected:
    // The running attack's row; none when idle.
    const BasicAttackData* RunningRow() const { return RowAt(currentAttack); }
    const BasicAttackData* RowAt(int index) const {
        return index >= 0 && index < static_cast<int>(attacks.size()) ? &attacks[static_cast<size_t>(index)]
                                                                      : nullptr;
    }
    bool SystemFlagSet() const {
        return attackSystemWantsMovementControl || attackSystemWantsAnimationStateOverride;
    }
    // The running attack's end, shared by both kinds of attack.
    void EndAttack();

private:
    // Worked out once in PostInit, so the per-frame queries hand out references.
    std::vector<std::optional<std::string>> names_;
    std::vector<std::optional<std::string>> overrideStates_;
};

enum class ComboType : int32_t { QUEUED = 1, POST_HIT = 2, CANCEL = 3 };

struct ComboTypeEnumExtensions {
    // The editor's text for a combo type.
    static const char* GetDescription(ComboType type);
};

// A follow-up attack: pressed while `initialAttack` (empty: any) runs, it starts when that ends.
struct ComboAttackData : BasicAttackData {
    ComboType comboType = ComboType::QUEUED;
    std::string initialAttack;
    float minWindowTime = 0; // fractions of the running attack's time
    float maxWindowTime = 0;
};

// Attacks that chain: a press of a combo row while an attack runs queues it, and it starts as
// soon as the running attack ends (a POST_HIT row only after the running attack hit). The combo
// rows follow the basic rows in `attacks`; `queuedAttack` indexes `comboAttacks`.
class ComboAttacks : public BasicAttacks {
public:
    std::vector<ComboAttackData> comboAttacks;
    int queuedAttack = -1;

    bool CanStartDuringAttack() const final { return true; }
    void PostInit() override;
    bool WantsAttack() override;
    bool Attack() override;
    // May queue the row; never starts it, so the answer is always false.
    virtual bool CheckComboConditions(const ComboAttackData& row, int index);

protected:
    int FirstComboRow() const { return basicRowCount_; }

private:
    int basicRowCount_ = -1; // the rows in `attacks` before the combo rows were added
};

} // namespace Kinetra
