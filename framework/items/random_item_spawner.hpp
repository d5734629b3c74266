#pragma once
#include <vector>

#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

// Throws random item templates out of a block or an enemy, a few per hit, until its count is
// used up. Picks come from the run's seeded random source.
class RandomItemSpawner : public Host::Component {
public:
    std::vector<Host::TemplateRef> itemTemplates;
    Host::Vector3 spawnPositionOffset;
    std::vector<Host::Vector3> spawnVelocities;
    int numberToSpawn = 1;
    int spawnsPerHit = 1;
    bool removeFromListOnSpawn = false;

    // Spawns up to spawnsPerHit items; true while there is more to spawn.
    virtual bool Spawn();
};

} // namespace Kinetra
