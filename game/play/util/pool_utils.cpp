/*
 * Passes spawns and give-backs to the host's pools and returns a spawned object as its transform.
 * Spawning needs a current engine, while giving back uses the object's own engine and so does not
 * depend on which one is current.
 */
#include "game/play/util/pool_utils.hpp"

#include "host/pools/pools.hpp"

namespace Pelmora {

Host::Transform* PoolUtils::SpawnIn(std::string_view pool, std::string_view name, Host::Vector3 position,
                                    float rotation) {
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) return nullptr;
    Host::GameObject* obj = engine->Service<Host::Pools>().Get(pool).Spawn(name, position, rotation);
    return obj ? &obj->Transform() : nullptr;
}

// This overload has no pool parameter: it spawns from POOL_KEY, the pool that Despawn gives back
// to.
Host::Transform* PoolUtils::Spawn(const Host::Template& source, Host::Vector3 position, float rotation) {
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) return nullptr;
    Host::GameObject* obj = engine->Service<Host::Pools>().Get(POOL_KEY).Spawn(source, position, rotation);
    return obj ? &obj->Transform() : nullptr;
}

void PoolUtils::DespawnIn(std::string_view pool, Host::Transform& obj, float time) {
    Host::Engine& engine = obj.GameObject().GetEngine();
    engine.Service<Host::Pools>().Get(pool).Despawn(obj.GameObject(), time);
}

} // namespace Pelmora
