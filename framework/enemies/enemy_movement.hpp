#pragma once
#include <optional>
#include <string>

#include "framework/combat/damage_info.hpp"
#include "framework/core/animation_state.hpp"
#include "framework/core/movement/movement_info.hpp"
#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class Enemy;
class Character;

// One behaviour of an enemy. The enemy calls DoMove once per frame while it is in control; a
// distributor hands control between several with LosingControl and GainingControl.
class EnemyMovement : public Host::Component {
public:
    static constexpr const char* Name = "EnemyMovement";
    static constexpr const char* Description =
        "The base enemy movement class, you shound't be seeing this did you forget to override MovementInfo?";
    static MovementInfo Info() { return {Name, Description}; }

    Host::Ref<Kinetra::Enemy> enemy;

    virtual Kinetra::AnimationState AnimationState() const { return Kinetra::AnimationState::IDLE; }
    virtual const std::optional<std::string>& OverrideState() const;
    virtual int FacingDirection() const { return 0; }
    virtual bool ShouldSnapToGround() const { return true; }
    // The enemy keeps whatever this answers.
    virtual EnemyMovement* Init(Kinetra::Enemy* e);
    virtual bool DoMove() { return false; }
    virtual void DoDamage(const DamageInfo& info) { (void)info; }
    virtual void DoDeath(const DamageInfo& info) { (void)info; }
    virtual void GainingControl() {}
    // True: not ready to give up control yet.
    virtual bool LosingControl() { return false; }
    virtual void SetDirection(Host::Vector2 direction) { (void)direction; }
    virtual void HitCharacter(Kinetra::Character* character, const DamageInfo& info) {
        (void)character;
        (void)info;
    }
    virtual void SwitchDirection() {}
};

// Marks the movements that run an enemy's DAMAGED and DEAD states.
class EnemyDeathMovement : public EnemyMovement {
public:
    ~EnemyDeathMovement() override = 0;
};

// True when `movement` is of the registered class `className` or derives from it; false for a
// class nobody registered.
bool IsOfClass(const Host::Component& component, const char* className);

} // namespace Kinetra
