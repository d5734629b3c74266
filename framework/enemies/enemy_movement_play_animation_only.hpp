#pragma once
#include <utility>
#include <vector>

#include "framework/core/movement/movement_markers.hpp"
#include "framework/enemies/enemy_movement.hpp"
#include "framework/enemies/enemy_state.hpp"

namespace Host {
class Animator;
}

namespace Kinetra {

// One row of the play-animation-only table.
struct EnemyStateToAnimation {
    EnemyState state = EnemyState::DEFAULT;
    Kinetra::AnimationState animation = Kinetra::AnimationState::IDLE;
};

// Stands still and plays the animation mapped to the enemy's state; with sendMoveComplete it
// tells the enemy when that animation has played through.
class EnemyMovement_PlayAnimationOnly : public EnemyMovement, public ICompletableMovement {
public:
    static constexpr const char* Name = "Play Animation Only";
    static constexpr const char* Description = "An enemy movement that simply plays an animation based on character state.";
    static MovementInfo Info() { return {Name, Description}; }

    std::vector<EnemyStateToAnimation> animations;
    bool sendMoveComplete = false;
    Host::Ref<Host::Animator> myAnimator; // found on the enemy or its children when needed and unset

    Kinetra::AnimationState AnimationState() const override;
    EnemyMovement* Init(Kinetra::Enemy* e) override;
    bool DoMove() override;

protected:
    // Searched per frame: a table has a handful of rows.
    const Kinetra::AnimationState* Mapped(EnemyState state) const;

    std::vector<std::pair<EnemyState, Kinetra::AnimationState>> mappingLookup_;
};

} // namespace Kinetra
