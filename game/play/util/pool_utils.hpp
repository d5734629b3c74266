#pragma once
#include <string_view>

#include "host/core/engine.hpp"
#include "host/core/math.hpp"
#include "host/core/registry.hpp"
#include "host/core/transform.hpp"

namespace Pelmora {

// Spawning from and giving back to the game's two named pools: level objects, bullets,
// effects and texts in "Pools", one-shot sound players in "Pool_Sound". A pooled object is
// named by its template path. The host's pool rules hold: a delayed give-back acts only on
// the spawn it was asked in, and an object destroyed outright leaves its pool.
class PoolUtils {
public:
    static constexpr const char* POOL_KEY = "Pools";
    static constexpr const char* POOL_SOUND_KEY = "Pool_Sound";

    // nullptr when there is no such template (or no engine).
    static Host::Transform* Spawn(std::string_view name, Host::Vector3 position, float rotation = 0) {
        return SpawnIn(POOL_KEY, name, position, rotation);
    }
    static Host::Transform* Spawn(const Host::TemplateRef& source, Host::Vector3 position,
                                  float rotation = 0) {
        return SpawnIn(POOL_KEY, source.path, position, rotation);
    }
    static Host::Transform* Spawn(const Host::Template& source, Host::Vector3 position, float rotation = 0);
    template <class T, class Source>
    static T* Spawn(const Source& source, Host::Vector3 position, float rotation = 0) {
        return ComponentOf<T>(Spawn(source, position, rotation));
    }

    // Gives back at once, or after `time` seconds of game time; an inactive object is left
    // as it is (it was given back already).
    static void Despawn(Host::Transform& obj) { DespawnIn(POOL_KEY, obj, 0); }
    static void Despawn(Host::Transform& obj, float time) { DespawnIn(POOL_KEY, obj, time); }

    static Host::Transform* SpawnSound(std::string_view name, Host::Vector3 position, float rotation = 0) {
        return SpawnIn(POOL_SOUND_KEY, name, position, rotation);
    }
    static Host::Transform* SpawnSound(const Host::TemplateRef& source, Host::Vector3 position,
                                       float rotation = 0) {
        return SpawnIn(POOL_SOUND_KEY, source.path, position, rotation);
    }
    template <class T, class Source>
    static T* SpawnSound(const Source& source, Host::Vector3 position, float rotation = 0) {
        return ComponentOf<T>(SpawnSound(source, position, rotation));
    }
    static void DespawnSound(Host::Transform& obj) { DespawnIn(POOL_SOUND_KEY, obj, 0); }
    static void DespawnSound(Host::Transform& obj, float time) { DespawnIn(POOL_SOUND_KEY, obj, time); }

private:
    static Host::Transform* SpawnIn(std::string_view pool, std::string_view name, Host::Vector3 position,
                                    float rotation);
    static void DespawnIn(std::string_view pool, Host::Transform& obj, float time);
    template <class T> static T* ComponentOf(Host::Transform* t) {
        return t ? t->GameObject().GetComponent<T>() : nullptr;
    }
};

} // namespace Pelmora
