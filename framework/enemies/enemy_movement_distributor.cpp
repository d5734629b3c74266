/*
 * Routes an enemy's calls to one of several movements, chosen from a table by state. Init prepares
 * the movements and makes the default one current; DoMove then walks the rows for the enemy's
 * state and hands control over as it goes. Damage, death and hits bypass that hand-over through
 * TakeLast. Animation state and facing are read from whichever movement is current, so they follow
 * each switch.
 */
#include "framework/enemies/enemy_movement_distributor.hpp"

#include <algorithm>

#include "framework/combat/enemy.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(EnemyStateToMovement, HOST_FIELD(state), HOST_FIELD(movement));
HOST_REGISTER(EnemyMovement_Distributor, "Kinetra::EnemyMovement_Distributor", HOST_BASE(EnemyMovement),
              HOST_FIELD(statesToMovements));

Kinetra::AnimationState EnemyMovement_Distributor::AnimationState() const {
    EnemyMovement* m = currentMovement_.Get();
    return m ? m->AnimationState() : Kinetra::AnimationState::NONE;
}

int EnemyMovement_Distributor::FacingDirection() const {
    EnemyMovement* m = currentMovement_.Get();
    return m ? m->FacingDirection() : 0;
}

EnemyMovement* EnemyMovement_Distributor::Init(Kinetra::Enemy* e) {
    enemy.Reset(e);
    int defaults = 0;
    for (const EnemyStateToMovement& row : statesToMovements) {
        EnemyMovement* m = row.movement.Get();
        if (!m)
            Host::Log::Error("The state " + EnemyStateName(row.state) + " does not have a movement assigned.");
        else
            m->Init(e);
        if (row.state == EnemyState::DEFAULT) {
            ++defaults;
            // Keeps the first DEFAULT row that has a movement; an empty row ahead of it is counted
            // but passed over.
            if (m && !defaultMovement_) defaultMovement_.Reset(m);
        }
    }
    if (defaults == 0)
        Host::Log::Error("You must have a move assigned to the DEFAULT enemy state");
    else if (defaults > 1)
        Host::Log::Warning("You have more than one move assigned to the ANY state, only the first will be used.");
    currentMovement_ = defaultMovement_;
    // Holds each movement once however many rows share it. Otherwise SwitchDirection would turn a
    // movement listed twice two times, cancelling the turn.
    uniqueMovements_.clear();
    for (const EnemyStateToMovement& row : statesToMovements) {
        EnemyMovement* m = row.movement.Get();
        if (m && std::none_of(uniqueMovements_.begin(), uniqueMovements_.end(),
                              [m](const Host::Ref<EnemyMovement>& u) { return u.Get() == m; }))
            uniqueMovements_.emplace_back(m);
    }
    return this;
}

bool EnemyMovement_Distributor::DoMove() {
    Kinetra::Enemy* e = enemy.Get();
    if (!e) return false;
    // Read once, so a state change made by a movement during this walk selects rows only from the
    // next call.
    const EnemyState state = e->State();
    for (const EnemyStateToMovement& row : statesToMovements) {
        if (row.state != state) continue;
        EnemyMovement* next = row.movement.Get();
        if (!next) continue;
        // Hand over from the movement that is current now, not the one of the frame's start, so a
        // chain of rows runs each of its movements at most once per frame.
        EnemyMovement* current = currentMovement_.Get();
        if (next != current) {
            // A refusal ends the walk: the current movement stays current, and neither it nor the
            // next one gets a DoMove from this row.
            if (current && current->LosingControl()) return true;
            next->GainingControl();
            currentMovement_.Reset(next);
        }
        // False passes the frame on to the next row of the same state, while this movement stays
        // current unless a later row replaces it.
        if (next->DoMove()) return true;
    }
    if (!currentMovement_) {
        currentMovement_ = defaultMovement_;
        EnemyMovement* d = currentMovement_.Get();
        return d ? d->DoMove() : false;
    }
    return false;
}

EnemyMovement* EnemyMovement_Distributor::TakeLast(EnemyState state) {
    for (auto it = statesToMovements.rbegin(); it != statesToMovements.rend(); ++it)
        if (it->state == state) {
            // Only the last matching row counts. If it has no movement, the search still stops and
            // the current movement receives the call.
            if (it->movement) currentMovement_ = it->movement;
            break;
        }
    return currentMovement_.Get();
}

void EnemyMovement_Distributor::DoDamage(const DamageInfo& info) {
    if (EnemyMovement* m = TakeLast(EnemyState::DAMAGED)) m->DoDamage(info);
}

void EnemyMovement_Distributor::DoDeath(const DamageInfo& info) {
    if (EnemyMovement* m = TakeLast(EnemyState::DEAD)) m->DoDeath(info);
}

void EnemyMovement_Distributor::HitCharacter(Kinetra::Character* character, const DamageInfo& info) {
    if (EnemyMovement* m = TakeLast(EnemyState::HITTING)) m->HitCharacter(character, info);
}

void EnemyMovement_Distributor::SwitchDirection() {
    // Turns the idle movements as well as the current one, so a movement that takes over later has
    // also been told of the turn.
    for (auto& m : uniqueMovements_)
        if (EnemyMovement* u = m.Get()) u->SwitchDirection();
}

} // namespace Kinetra
