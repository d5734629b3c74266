/*
 * Holds an enemy decider's shared basics: its link to the enemy, its current target and the
 * countdown between decisions.
 */
#include "framework/enemies/enemy_ai.hpp"

#include "framework/combat/enemy.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(EnemyAI, "Kinetra::EnemyAI", HOST_FIELD(decisionInterval));

void EnemyAI::Init(Kinetra::Enemy* e) { enemy.Reset(e); }
Kinetra::Character* EnemyAI::CurrentTarget() const { return currentTarget_.Get(); }
void EnemyAI::CurrentTarget(Kinetra::Character* target) { currentTarget_.Reset(target); }

bool EnemyAI::UpdateTimer() {
    decisionTimer -= TimeManager::FrameTime();
    if (decisionTimer <= 0) {
        // Restarts from the full interval and drops any overshoot. An interval of 0 answers true
        // on each call, even while paused.
        decisionTimer = decisionInterval;
        return true;
    }
    return false;
}

} // namespace Kinetra
