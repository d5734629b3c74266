#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/game_object.hpp"
#include "host/core/ref.hpp"
#include "host/core/routine.hpp"

namespace Host {

class Collider2D;
struct Collision2D;
struct ClassInfo;
class Engine;

// Base of every behaviour on a scene object. Settings are public fields registered with
// HOST_REGISTER; behaviour runs from the hooks below, which the engine calls in the order
// of one frame (see docs/host.md).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Host::GameObject& GameObject() const { return *owner_; }
    Host::Transform& Transform() const;

    bool Enabled() const { return enabled_; }
    void Enabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // Destroy was called; it happens at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    const ClassInfo& Class() const { return *class_; }
    const std::string& ClassName() const;
    int ExecutionOrder() const { return executionOrder_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed steps. The step runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Runs `action` after `seconds` of scaled time (next frame when seconds <= 0), unless
    // this component is gone by then.
    void Invoke(float seconds, std::function<void()> action);

    bool SendMessage(std::string_view message, const std::any& arg = {}, bool requireReceiver = true) const;

    // Hooks. A hook left at this base is dropped from the frame lists after its first call.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() { hookMask_ &= ~kHookUpdate; }
    virtual void OnLateUpdate() { hookMask_ &= ~kHookLate; }
    virtual void OnFixedUpdate() { hookMask_ &= ~kHookFixed; }
    virtual void OnOverlay() { hookMask_ &= ~kHookOverlay; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}

    static constexpr uint8_t kHookUpdate = 1, kHookLate = 2, kHookFixed = 4, kHookOverlay = 8;

private:
    friend class GameObject;
    friend class Engine;
    friend struct ClassInfo;

    Host::GameObject* owner_ = nullptr;
    const ClassInfo* class_ = nullptr;
    uint64_t creationSeq_ = 0;
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool created_ = false;   // creation hook ran
    bool started_ = false;   // start hook ran
    bool enabledHookLive_ = false; // enabled hook ran without a matching disabled hook
    bool destroying_ = false;
    bool pendingStart_ = false;
    uint8_t hookMask_ = kHookUpdate | kHookLate | kHookFixed | kHookOverlay;
};

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : transform_.Children()) child->GameObject().CollectInChildren(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return owner_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const { return owner_->GetComponentInParent<T>(includeInactive); }
template <class T>
std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const { return owner_->GetComponentsInChildren<T>(includeInactive); }

} // namespace Host
