#pragma once
#include <vector>

#include "framework/enemies/enemy_movement.hpp"
#include "framework/enemies/enemy_state.hpp"

namespace Kinetra {

// One row of a distributor's table.
struct EnemyStateToMovement {
    EnemyState state = EnemyState::DEFAULT;
    Host::Ref<EnemyMovement> movement;
};

// Gives one enemy several behaviours: each frame it hands control to the movement its table maps
// the enemy's state to. Rows of one state form a chain of fallbacks in table order.
class EnemyMovement_Distributor : public EnemyMovement {
public:
    static constexpr const char* Name = "Movement Distributor";
    static constexpr const char* Description =
        " An enemy movement class which allows multiple movements to be combined by proxying off DoMove() calls to "
        "the right movement based on the enemy state.";
    static MovementInfo Info() { return {Name, Description}; }

    std::vector<EnemyStateToMovement> statesToMovements;

    Kinetra::AnimationState AnimationState() const override;
    int FacingDirection() const override;
    EnemyMovement* Init(Kinetra::Enemy* e) override;
    bool DoMove() override;
    void DoDamage(const DamageInfo& info) override;
    void DoDeath(const DamageInfo& info) override;
    void HitCharacter(Kinetra::Character* character, const DamageInfo& info) override;
    void SwitchDirection() override;
    virtual EnemyMovement* CurrentMovement() const { return currentMovement_.Get(); }

protected:
    // The movement of the last row for `state` becomes current without the hand-over calls.
    EnemyMovement* TakeLast(EnemyState state);

    Host::Ref<EnemyMovement> currentMovement_;
    Host::Ref<EnemyMovement> defaultMovement_;
    std::vector<Host::Ref<EnemyMovement>> uniqueMovements_;
};

} // namespace Kinetra
