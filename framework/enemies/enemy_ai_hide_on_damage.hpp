#pragma once
#include "framework/combat/damage_info.hpp"
#include "framework/enemies/enemy_ai.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

class CharacterHitBox;
class EnemyMovement;

// A shell: it hides for hideStateTime seconds after being hurt (healing once as it starts to
// hide); with useChargeState, a hit while hiding sends it charging away from the hitter, hurting
// other enemies on the hitter's behalf through its hit box, until the next hit sends it back to
// hiding.
class EnemyAI_HideOnDamage : public EnemyAI {
public:
    float hideStateTime = 5;
    int addHealthAfterHide = 1;
    bool useChargeState = false;

    float hideStateTimer = 0;
    bool isCharging = false;
    Host::Ref<EnemyMovement> chargeMovement;
    Host::Ref<CharacterHitBox> characterHitBox;

    EnemyState Decide() override;
    bool Sense() override;
    void Init(Kinetra::Enemy* e) override;
    void Damaged() override { hideStateTimer = hideStateTime; }
    virtual void EnemyDamaged(Host::Object* sender, const DamageInfoEventArgs& args);

    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    void HitBoxCollider(bool on);
    Host::Connection damaged_, collided_;
};

} // namespace Kinetra
