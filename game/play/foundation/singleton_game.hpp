#pragma once
#include <string>
#include <string_view>

#include "game/play/foundation/mono_base.hpp"
#include "host/core/engine.hpp"
#include "host/core/ref.hpp"
#include "host/core/registry.hpp"

namespace Pelmora {

namespace detail {

// "(singleton) " followed by the class's registered name, its namespaces joined by points.
std::string SingletonObjectName(std::string_view className);

// The kept instance when it still lives in the current engine; else the first active T of
// the scene; else a new object holding a new T. The handle is weak, so an instance whose
// object is gone (a scene change) reads as none and the next call looks again.
template <class T> T* FindOrCreate(Host::Ref<T>& instance, bool surviveSceneLoads) {
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) return nullptr;
    if (T* kept = instance.Get(); kept && &kept->GameObject().GetEngine() == engine) return kept;
    if (T* found = engine->template FindObjectOfType<T>()) {
        instance = found;
        return found;
    }
    Host::GameObject& obj = engine->CreateObject(SingletonObjectName(Host::ClassInfoFor<T>().name));
    if (surviveSceneLoads) engine->DontDestroyOnLoad(obj);
    T& made = obj.template AddComponent<T>();
    instance = &made; // also while a loading batch holds back its creation hook
    return &made;
}

} // namespace detail

// A single instance per scene: found in the scene or made on first use; the next scene finds
// or makes its own.
template <class T> class SingletonGame : public MonoBase {
public:
    static T* Instance() { return detail::FindOrCreate<T>(_instance, false); }

protected:
    static inline Host::Ref<T> _instance;
};

// A single instance that survives scene loads. A second T that turns up later (placed in the
// next scene, say) removes its own object when it is created, so the kept one stays.
template <class T> class Singleton : public Host::Component {
public:
    static T* Instance() { return detail::FindOrCreate<T>(_instance, true); }

protected:
    // A derived creation hook calls this one first.
    void OnCreate() override {
        T* self = static_cast<T*>(this);
        T* kept = _instance.Get();
        if (kept && kept != self && &kept->GameObject().GetEngine() == &GameObject().GetEngine()) {
            GameObject().GetEngine().Destroy(GameObject());
            return;
        }
        _instance = self;
    }

    static inline Host::Ref<T> _instance;
};

} // namespace Pelmora

namespace VelmoGame {

// Found or made like Pelmora::SingletonGame, on a plain component.
template <class T> class VelmoSingleton : public Host::Component {
public:
    static T* Instance() { return Pelmora::detail::FindOrCreate<T>(_instance, false); }

protected:
    static inline Host::Ref<T> _instance;
};

} // namespace VelmoGame
