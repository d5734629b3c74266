#pragma once
#include "framework/enemies/enemy_ai.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

class EnemyMovement;

// Patrols until a character's hurt box is in front of it within enemyDistance, then attacks.
// It decides only when its interval timer fires.
class EnemyAI_PatrolToAttack : public EnemyAI {
public:
    float enemyDistance = 0;
    int characterLayer = 0; // layer mask

    EnemyState Decide() override;
    void Init(Kinetra::Enemy* e) override;

protected:
    Host::Ref<Host::Transform> myTransform_;
};

// Patrols; charges at a character's hurt box seen within chargeDistance and attacks it within
// attackDistance.
class EnemyAI_PatrolToChargeToAttack : public EnemyAI {
public:
    float chargeDistance = 0;
    float attackDistance = 0;
    int characterLayer = 0; // layer mask

    EnemyState Decide() override;
    void Init(Kinetra::Enemy* e) override;

protected:
    Host::Ref<Host::Transform> myTransform_;
    Host::Ref<EnemyMovement> charge_; // the EnemyMovement_Charge beside it, when there is one
};

} // namespace Kinetra
