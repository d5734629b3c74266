#pragma once
#include "framework/enemies/enemy_state.hpp"
#include "host/core/component.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class Enemy;
class Character;

// An enemy's decider: the enemy asks it for its next state when its interval timer fires or
// when it senses something.
class EnemyAI : public Host::Component {
public:
    float decisionInterval = 0; // seconds
    float decisionTimer = 0;
    Host::Ref<Kinetra::Enemy> enemy;

    // Counts the interval down by the framework's frame time; true (and restarted) at 0. A fresh
    // decider therefore answers true on its first call.
    virtual bool UpdateTimer();
    virtual EnemyState Decide() { return EnemyState::DEFAULT; }
    virtual bool Sense() { return false; }
    virtual void Init(Kinetra::Enemy* e);
    virtual Kinetra::Character* CurrentTarget() const;
    virtual void CurrentTarget(Kinetra::Character* target);
    // Called by the enemy once per frame while it is DAMAGED.
    virtual void Damaged() {}

private:
    Host::Ref<Kinetra::Character> currentTarget_;
};

} // namespace Kinetra
