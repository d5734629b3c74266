/*
 * Hands out pooled objects, reusing inactive ones before copying a template, and keeps the named
 * pools with their prewarm list. Spawn checks the pose, tries Reuse and falls back to Create; both
 * place the object before its enabled hooks run. Despawning only deactivates, and being inactive
 * is what marks a member as free. Pools reads the prewarm list once, when constructed, and applies
 * it after scene loads.
 */
#include "host/pools/pools.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/data_value.hpp"
#include "host/core/log.hpp"
#include "host/pools/spawn_reset.hpp"

namespace Host {
namespace {

void ResetHierarchy(GameObject& obj) {
    for (const auto& c : obj.Components())
        if (!c->IsDestroying())
            if (auto* r = dynamic_cast<SpawnResettable*>(c.get())) r->ResetForSpawn();
    // Children are visited whether or not they are active, so a part switched off during the last
    // use is reset too.
    for (Transform* child : obj.Transform().Children())
        ResetHierarchy(child->GameObject());
}

// An object can still be referenced while its destruction is under way. Such a member stays in the
// list but is neither reused nor counted.
bool Usable(const Ref<GameObject>& r) {
    return r && !r->IsDestroying();
}

} // namespace

Pool::Pool(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

bool Pool::CheckPose(Vector3 position, float rotation, std::string_view what) const {
    if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
        std::isfinite(rotation))
        return true;
    Log::Error("Pool '" + name_ + "': '" + std::string(what) +
               "' not spawned at a position or rotation that is not finite");
    return false;
}

void Pool::DropDestroyed() {
    members_.erase(
        std::remove_if(members_.begin(), members_.end(), [](const Member& m) { return !m.object; }),
        members_.end());
}

GameObject* Pool::Reuse(std::string_view templatePath, Vector3 position, float rotation) {
    DropDestroyed();
    for (Member& m : members_) {
        // Any inactive member counts as free, even one that was deactivated directly and not
        // through Despawn.
        if (m.templatePath != templatePath || !Usable(m.object) || m.object->ActiveSelf()) continue;
        GameObject& o = *m.object;
        // Outdates the delayed despawns of earlier spawns. A despawn set during generation 1 finds
        // 2 after an early give-back and a new spawn, and does nothing.
        ++m.generation;
        Transform& t = o.Transform();
        if (t.Parent()) t.SetParent(nullptr);
        t.SetPositionAndRotation(position, rotation);
        // The reset comes before the activation, so the enabled hooks already see the cleared
        // state.
        ResetHierarchy(o);
        // Hooks run here may spawn from this same pool and grow members_, so m must not be used
        // after this call. The reference o is to the object itself and is not affected.
        o.SetActive(true);
        return &o;
    }
    return nullptr;
}

GameObject* Pool::Create(const Template& tpl, Vector3 position, float rotation) {
    // One batch around the copy, so that its creation and enabled hooks see the spawn pose.
    engine_.BeginBatch();
    GameObject* o = engine_.Instantiate(tpl, nullptr);
    if (o) {
        o->Transform().SetPositionAndRotation(position, rotation);
        o->SetActive(true);
        // Listed before the batch ends, so hooks that run then already find the object owned by
        // this pool.
        members_.push_back({Ref<GameObject>(o), tpl.path, nextId_++, 1});
    }
    engine_.EndBatch();
    return o;
}

GameObject* Pool::Spawn(std::string_view templatePath, Vector3 position, float rotation) {
    if (!CheckPose(position, rotation, templatePath)) return nullptr;
    // The template is loaded only when no free member fits.
    if (GameObject* o = Reuse(templatePath, position, rotation)) return o;
    auto tpl = engine_.LoadTemplate(templatePath);
    if (!tpl) {
        Log::Error("Pool '" + name_ + "': no template '" + std::string(templatePath) + "' to spawn");
        return nullptr;
    }
    return Create(*tpl, position, rotation);
}

GameObject* Pool::Spawn(const Template& tpl, Vector3 position, float rotation) {
    if (!CheckPose(position, rotation, tpl.path)) return nullptr;
    if (GameObject* o = Reuse(tpl.path, position, rotation)) return o;
    return Create(tpl, position, rotation);
}

bool Pool::Prewarm(std::string_view templatePath, int count) {
    auto tpl = engine_.LoadTemplate(templatePath);
    if (!tpl) {
        Log::Error("Pool '" + name_ + "': no template '" + std::string(templatePath) + "' to prewarm");
        return false;
    }
    DropDestroyed();
    // Members in use count too, as `count` is the size of the whole stock for this template. With
    // 4 usable members, 3 of them active, a count of 10 makes 6 more.
    int have = static_cast<int>(std::count_if(members_.begin(), members_.end(), [&](const Member& m) {
        return m.templatePath == tpl->path && Usable(m.object);
    }));
    if (have >= count) return true;
    members_.reserve(members_.size() + static_cast<size_t>(count - have));
    engine_.BeginBatch();
    for (; have < count; ++have) {
        GameObject* o = engine_.Instantiate(*tpl, nullptr);
        if (!o) break;
        o->SetActive(false); // inside the batch: no hook has run, none runs until its spawn
        // Generation 0 means not spawned yet; the first Reuse raises it to 1, the number a freshly
        // created member starts with.
        members_.push_back({Ref<GameObject>(o), tpl->path, nextId_++, 0});
    }
    engine_.EndBatch();
    return true;
}

Pool::Member* Pool::FindMember(const GameObject& obj) {
    for (Member& m : members_)
        if (m.object.Get() == &obj) return &m;
    return nullptr;
}

bool Pool::Owns(const GameObject& obj) const {
    return std::any_of(members_.begin(), members_.end(),
                       [&](const Member& m) { return m.object.Get() == &obj; });
}

// Destroyed members stay listed until the next Reuse or Prewarm, so the size of members_ would be
// too high.
int Pool::Count() const {
    return static_cast<int>(
        std::count_if(members_.begin(), members_.end(), [](const Member& m) { return Usable(m.object); }));
}

int Pool::ActiveCount() const {
    return static_cast<int>(std::count_if(members_.begin(), members_.end(), [](const Member& m) {
        return Usable(m.object) && m.object->ActiveSelf();
    }));
}

void Pool::Despawn(GameObject& obj) {
    if (obj.IsDestroying() || !obj.ActiveSelf()) return;
    obj.SetActive(false);
}

void Pool::Despawn(GameObject& obj, float seconds) {
    // Written as a negation so that a NaN delay also gives back at once.
    if (!(seconds > 0)) {
        Despawn(obj);
        return;
    }
    if (obj.IsDestroying() || !obj.ActiveSelf()) return;
    Member* m = FindMember(obj);
    if (!m) {
        // Not ours: no generation to check. The call is dropped if the object goes first.
        GameObject* target = &obj;
        engine_.Delay(obj, seconds, [target] {
            if (target->ActiveSelf()) target->SetActive(false);
        });
        return;
    }
    // Small capture: the call is stored without a heap allocation.
    Pool* pool = this;
    // The numbers are copied instead of the Member pointer, because members_ may move or drop its
    // elements before the delay is over.
    uint32_t id = m->id, generation = m->generation;
    engine_.Delay(obj, seconds, [pool, id, generation] { pool->DespawnLater(id, generation); });
}

// Finds the member again by its id, which is not handed out twice in a row of spawns: reuse keeps
// it and only the generation changes. When the member has left the pool, nothing happens.
void Pool::DespawnLater(uint32_t id, uint32_t generation) {
    for (Member& m : members_)
        if (m.id == id) {
            if (m.generation == generation && Usable(m.object)) Despawn(*m.object);
            return;
        }
}

// ---------------------------------------------------------------- Pools

Pools::Pools(Engine& engine) : engine_(engine) {
    const std::string path = engine.AssetPath("pools.json");
    if (auto text = ReadTextFile(path)) {
        std::string error = ReadWarmList(*text);
        if (!error.empty()) {
            Log::Error("Pools: " + path + ": " + error + "; nothing is prewarmed");
            // ReadWarmList adds entries while it reads, so an error halfway leaves the earlier
            // ones behind. Clearing them makes the file count as a whole or not at all.
            warm_.clear();
        }
    }
}

std::string Pools::ReadWarmList(std::string_view text) {
    auto parsed = ParseData(text);
    if (!parsed.value) return parsed.error;
    if (!parsed.value->IsObject()) return "not an object of scenes";
    for (const auto& [scene, pools] : parsed.value->AsObject()) {
        if (!pools.IsObject()) return "scene '" + scene + "' is not an object of pools";
        for (const auto& [pool, templates] : pools.AsObject()) {
            if (!templates.IsObject()) return "pool '" + pool + "' is not an object of template counts";
            for (const auto& [tpl, count] : templates.AsObject()) {
                // The negated test also refuses NaN. The limits keep the conversion to int in
                // range; a fraction is cut off, so 2.5 becomes 2.
                if (!count.IsNumber() || !(count.AsNumber() >= 0) || count.AsNumber() > 1000)
                    return "'" + tpl + "' in pool '" + pool + "' needs a count from 0 to 1000";
                warm_.push_back({scene, pool, tpl, static_cast<int>(count.AsNumber())});
            }
        }
    }
    return {};
}

void Pools::AfterSceneLoad() {
    // Prewarm only tops up, so loading a scene again copies just the members that are short of the
    // count.
    for (const Warm& w : warm_)
        if (w.scene == engine_.ActiveSceneName()) Get(w.pool).Prewarm(w.templatePath, w.count);
}

Pool& Pools::Get(std::string_view name) {
    if (Pool* p = Find(name)) return *p;
    // Pools are held by pointer, so references returned here, and the pool pointer kept by a
    // delayed despawn, stay valid when pools_ grows.
    pools_.push_back(std::make_unique<Pool>(engine_, std::string(name)));
    return *pools_.back();
}

Pool* Pools::Find(std::string_view name) const {
    for (const auto& p : pools_)
        if (p->Name() == name) return p.get();
    return nullptr;
}

Pool* Pools::OwnerOf(const GameObject& obj) const {
    for (const auto& p : pools_)
        if (p->Owns(obj)) return p.get();
    return nullptr;
}

} // namespace Host
