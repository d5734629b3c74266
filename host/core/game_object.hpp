#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/class_info.hpp"
#include "host/core/transform.hpp"

namespace Host {

class Component;
class Engine;

// A scene object: name, tag, layer, active flag, transform and an ordered list of components.
class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void Name(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void Tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void Layer(int layer);
    // Process-wide count of layer changes of any object: a consumer that caches layers
    // (physics) rereads them only when it moved.
    static uint64_t LayerEpoch() { return layerEpoch_; }
    // Process-wide count of changes to any object's components (one added, or one going): a
    // consumer that caches GetComponent answers rereads them only when it moved.
    static uint64_t ComponentEpoch() { return componentEpoch_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Host::Transform& Transform() { return transform_; }
    const Host::Transform& Transform() const { return transform_; }
    Engine& GetEngine() const { return *engine_; }

    // Adds a component; its creation hook runs at once when the object is active (or when
    // the batch it belongs to finishes loading).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), ClassInfoOf<T>());
        return ref;
    }
    // Creates a component by its registered class name; nullptr (and an error) when unknown.
    Component* AddComponent(std::string_view className);

    // The finders skip components being destroyed; they are defined in component.hpp.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Own components first, then children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform_.Children())
            if (auto* t = child->GameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Host::Transform* t = &transform_; t; t = t->Parent()) {
            const GameObject& o = t->GameObject();
            if (!includeInactive && !o.activeInHierarchy_) continue;
            if (auto* c = o.GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls the named message handler on every component of this object that has one.
    // With `requireReceiver`, a message nobody handles is logged as an error.
    bool SendMessage(std::string_view message, const std::any& arg = {}, bool requireReceiver = true);
    // The same on this object and all its descendants.
    bool BroadcastMessage(std::string_view message, const std::any& arg = {}, bool requireReceiver = true);

    bool IsDestroying() const { return destroying_; }
    bool IsPersistent() const;
    uint64_t CreationSeq() const { return creationSeq_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <class T>
    static const ClassInfo& ClassInfoOf() {
        return ClassInfoFor<T>();
    }

    void Attach(std::unique_ptr<Component> c, const ClassInfo& info);
    void OnParentChanged();
    void RefreshActive(bool parentActive);
    bool DeliverMessage(std::string_view message, const std::any& arg);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerEpoch_ = 0;
    static inline uint64_t componentEpoch_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    bool reaped_ = false;
    bool inBatch_ = false; // built by a loader whose batch has not run its creation hooks yet
    uint64_t creationSeq_ = 0;
    Host::Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace Host
