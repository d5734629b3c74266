#pragma once
#include <vector>

#include "framework/combat/basic_attacks.hpp"

namespace Kinetra {

// One shot of a fan: its own template, delay after the attack starts, offset, angle and flips.
struct MultiProjectileData {
    Host::TemplateRef projectileTemplate;
    Host::Vector2 positionOffset; // x mirrored by the facing
    float delay = 0;              // seconds of engine time
    float angleOffset = 0;        // degrees, mirrored by the facing
    bool flipX = false;
    bool flipY = false;
};

struct MultiProjectileAttackData : BasicAttackData {
    std::vector<MultiProjectileData> projectileData;
};

// An attack system whose rows each fire a fan of shots. The fan rows follow any basic rows in
// `attacks`; every attack it starts, basic or fan, runs the fan step. Each shot spends one unit
// of its row's ammunition, and a shot whose delay outlasts the attack still fires.
class MultiProjectileAttacks : public BasicAttacks {
public:
    static MovementInfo Info() {
        return {"Multi Projectile Attacks", "Projectile attacks that luanch more than one projectile."};
    }
    std::vector<MultiProjectileAttackData> projectileData;

    void PostInit() override;
    void StartAttack(int index) override;
    Host::Routine DoProjectileAttack(int index) override;
    using BasicAttacks::InstantiateProjectile;
    void InstantiateProjectile(int index) override;
    // Fires entry `entry` of the attack at `index` (full list) after the entry's delay.
    virtual Host::Routine FireSingleProjectile(int index, int entry);

protected:
    const MultiProjectileAttackData* FanRow(int index) const;

private:
    int basicRowCount_ = -1;
};

} // namespace Kinetra
