/*
 * Creates randomly picked items at an offset from its own position and gives those with a rigid
 * body a velocity from a list. Each call to Spawn uses up part of numberToSpawn, and templates too
 * when removeFromListOnSpawn is set, so the component's own fields carry the progress from call to
 * call.
 */
#include "framework/items/random_item_spawner.hpp"

#include "host/physics/rigidbody2d.hpp"
#include "host/platform/random.hpp"

namespace Kinetra {

HOST_REGISTER(RandomItemSpawner, "Kinetra::RandomItemSpawner", HOST_FIELD(itemTemplates),
              HOST_FIELD(spawnPositionOffset), HOST_FIELD(spawnVelocities), HOST_FIELD(numberToSpawn),
              HOST_FIELD(spawnsPerHit), HOST_FIELD(removeFromListOnSpawn));

bool RandomItemSpawner::Spawn() {
    if (itemTemplates.empty() || numberToSpawn <= 0) return false;
    Host::Engine& engine = GameObject().GetEngine();
    Host::Random& random = engine.Service<Host::Random>();
    const int velocityCount = static_cast<int>(spawnVelocities.size());
    // With several spawns per hit, the velocities are walked in order from a random start, which
    // spreads the items out: three velocities starting at 2 give 2, 0, 1, 2. A single spawn draws
    // its velocity at random further down.
    int velocityIndex = spawnsPerHit > 1 && velocityCount > 0 ? random.Range(0, velocityCount) : 0;
    for (int i = 0; i < spawnsPerHit; ++i) {
        if (itemTemplates.empty()) break;
        const int pick = random.Range(0, static_cast<int>(itemTemplates.size()));
        // Copied, because the erase below would invalidate a reference into the list.
        const Host::TemplateRef chosen = itemTemplates[static_cast<size_t>(pick)];
        if (removeFromListOnSpawn) itemTemplates.erase(itemTemplates.begin() + pick);
        if (Host::GameObject* spawned = engine.Instantiate(chosen.path)) {
            spawned->Transform().Position(Transform().Position() + spawnPositionOffset);
            auto* body = spawned->GetComponent<Host::Rigidbody2D>();
            if (body && velocityCount > 0) {
                int v = velocityIndex;
                if (spawnsPerHit > 1) velocityIndex = (velocityIndex + 1) % velocityCount;
                else v = random.Range(0, velocityCount);
                const Host::Vector3 velocity = spawnVelocities[static_cast<size_t>(v)];
                body->Velocity({velocity.x, velocity.y});
            }
        }
        // Counts down even when Instantiate returned null, so a failing template still uses up a
        // spawn.
        numberToSpawn -= 1;
        if (numberToSpawn <= 0) break;
    }
    // With 3 to spawn and 2 per hit, the first call returns true and the second spawns the last
    // item and returns false.
    if (numberToSpawn <= 0) return false;
    return !itemTemplates.empty();
}

} // namespace Kinetra
