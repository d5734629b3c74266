#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

namespace Host {

// A named pool of short-lived objects (bullets, effects, floating texts, sound players),
// each made from a template and reused once given back.
//
// Spawn takes an inactive member made from the same template, or copies the template when
// there is none; it places the object at the root at the given position and rotation,
// calls ResetForSpawn() on every SpawnResettable component of its hierarchy (a body loses
// its velocities), then activates it, so its enabled hooks run (its start hook only on
// first use). Giving back deactivates. Each spawn starts a new generation of the member: a
// give-back delayed from an earlier spawn acts on nothing. A destroyed member leaves its
// pool. Giving back an object that the pool does not own just deactivates it.
class Pool {
public:
    Pool(Engine& engine, std::string name);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& Name() const { return name_; }

    // By template path (Engine::LoadTemplate); nullptr, with an error, when there is none.
    GameObject* Spawn(std::string_view templatePath, Vector3 position, float rotation = 0);
    GameObject* Spawn(const TemplateRef& ref, Vector3 position, float rotation = 0) {
        return Spawn(std::string_view(ref.path), position, rotation);
    }
    // By template: members are matched by the template's path.
    GameObject* Spawn(const Template& tpl, Vector3 position, float rotation = 0);
    // The first T on the spawned object (nullptr when it has none).
    template <class T, class Source> T* Spawn(const Source& source, Vector3 position, float rotation = 0) {
        GameObject* o = Spawn(source, position, rotation);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Gives back now; an inactive object is left as it is.
    void Despawn(GameObject& obj);
    // Gives back after `seconds` of scaled time, when the object is still in the same spawn
    // (at once when seconds <= 0).
    void Despawn(GameObject& obj, float seconds);

    // Makes inactive members of the template until the pool holds `count` of them, so that
    // their first spawns copy nothing. Like any inactive object, each gets its creation hook
    // at its first spawn. False, with an error, when there is no such template.
    bool Prewarm(std::string_view templatePath, int count);

    bool Owns(const GameObject& obj) const;
    // Live members, and those of them in use.
    int Count() const;
    int ActiveCount() const;

private:
    struct Member {
        Ref<GameObject> object;
        std::string templatePath;
        uint32_t id = 0;
        uint32_t generation = 0;
    };

    Member* FindMember(const GameObject& obj);
    // Members destroyed since the last spawn leave the pool here.
    void DropDestroyed();
    GameObject* Reuse(std::string_view templatePath, Vector3 position, float rotation);
    GameObject* Create(const Template& tpl, Vector3 position, float rotation);
    bool CheckPose(Vector3 position, float rotation, std::string_view what) const;
    void DespawnLater(uint32_t id, uint32_t generation);

    Engine& engine_;
    std::string name_;
    std::vector<Member> members_;
    uint32_t nextId_ = 1;
};

// The engine's pools, by name, made on first use.
//
// After each scene load the pools are prewarmed with what assets/pools.json lists for that
// scene: {"SceneName": {"PoolName": {"templatePath": count, ...}, ...}, ...}. A missing file
// prewarms nothing; a malformed one is reported once.
class Pools final : public Subsystem {
public:
    explicit Pools(Engine& engine);

    void AfterSceneLoad() override;

    Pool& Get(std::string_view name);
    Pool* Find(std::string_view name) const;
    // The pool that owns `obj`; nullptr when none does.
    Pool* OwnerOf(const GameObject& obj) const;

private:
    // Fills the prewarm list; the error, or "" when the text is a valid list.
    std::string ReadWarmList(std::string_view text);

    Engine& engine_;
    std::vector<std::unique_ptr<Pool>> pools_;
    struct Warm {
        std::string scene, pool, templatePath;
        int count = 0;
    };
    std::vector<Warm> warm_;
};

} // namespace Host
