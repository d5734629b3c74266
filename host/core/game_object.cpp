/*
 * Drives a scene object's activity, component list and messages. SetActive and parent changes both
 * end in RefreshActive, which works out the effective state, carries it down the transform tree
 * and reports switches to the engine. Both ways of adding a component go through Attach, which
 * fills in owner and class before the engine sees it. Messages are resolved by name through each
 * component's class info. The Component methods at the end mostly forward through owner_, so they
 * need an attached component.
 */
#include "host/core/game_object.hpp"

#include <array>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Host {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // The epoch moves before the components go, so a cached GetComponent answer already counts as
    // stale while their destructors run.
    ++componentEpoch_;
    components_.clear();
}

void GameObject::Layer(int layer) {
    // The range matches the 32 bits of a layer mask; a bad number is logged and the old layer
    // stays.
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject: layer " + std::to_string(layer) + " is outside 0..31 on '" + name_ + "'");
        return;
    }
    // Setting the same layer again leaves the epoch alone, which spares the consumers a needless
    // reread.
    if (layer != layer_) ++layerEpoch_;
    layer_ = layer;
}

// Under an inactive parent only activeSelf_ changes: RefreshActive still computes false and stops,
// and the stored flag takes effect once the parent is switched on.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Host::Transform* p = transform_.Parent();
    RefreshActive(p ? p->GameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk here, because the children depend on this object only
    // through activeInHierarchy_.
    if (now == activeInHierarchy_) return;
    // Written before any hook runs. refreshChildren reads the member and not `now`, so if a hook
    // in ObjectActivated switches this object off again, the children get the newer state.
    activeInHierarchy_ = now;
    // The children as they are now: the hooks may reparent them. A few fit on the stack, so a
    // pooled object with children switches on and off without allocating.
    auto refreshChildren = [this] {
        const auto& children = transform_.Children();
        constexpr size_t kOnStack = 16;
        // Up to 16 children are copied to the stack, 17 or more to a heap vector. Entries past n
        // stay uninitialised, hence the loop bound.
        if (children.size() <= kOnStack) {
            std::array<Host::Transform*, kOnStack> copy;
            const size_t n = children.size();
            std::copy(children.begin(), children.end(), copy.begin());
            for (size_t i = 0; i < n; ++i) copy[i]->GameObject().RefreshActive(activeInHierarchy_);
        } else {
            for (auto* c : std::vector<Host::Transform*>(children)) c->GameObject().RefreshActive(activeInHierarchy_);
        }
    };
    // Activation goes parent first and deactivation children first, so the two orders mirror each
    // other.
    if (now) {
        engine_->ObjectActivated(*this);
        refreshChildren();
    } else {
        refreshChildren();
        engine_->ObjectDeactivated(*this);
    }
}

void GameObject::OnParentChanged() {
    Host::Transform* p = transform_.Parent();
    if (p && p->GameObject().persistent_) persistent_ = false; // persistence is a property of roots
    // No parent counts as an active one, so a root's effective state is simply its own flag.
    RefreshActive(p ? p->GameObject().activeInHierarchy_ : true);
}

bool GameObject::IsPersistent() const {
    const Host::Transform* t = &transform_;
    while (t->Parent()) t = t->Parent();
    // Only the topmost ancestor's flag decides; the flags on the way up are ignored.
    return t->GameObject().persistent_;
}

// The engine call comes last: by then ClassName and Transform work on the component, the list
// contains it and the epoch has moved. `raw` is taken first because the move empties `c`.
void GameObject::Attach(std::unique_ptr<Component> c, const ClassInfo& info) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->class_ = &info;
    raw->executionOrder_ = info.executionOrder;
    components_.push_back(std::move(c));
    ++componentEpoch_;
    engine_->ComponentAttached(*raw);
}

Component* GameObject::AddComponent(std::string_view className) {
    const ClassInfo* info = Registry::Find(className);
    // A class registered without a factory is treated like an unknown one, and the object is left
    // unchanged.
    if (!info || !info->factory) {
        Log::Error("Unknown component class '" + std::string(className) + "' on '" + name_ + "'");
        return nullptr;
    }
    auto c = info->factory();
    Component* raw = c.get();
    Attach(std::move(c), *info);
    return raw;
}

bool GameObject::DeliverMessage(std::string_view message, const std::any& arg) {
    bool received = false;
    // An index with the size reread each turn, because a handler may add components and reallocate
    // the vector. One appended meanwhile is reached in this same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (const MessageHandler* h = c->class_->FindMessage(message)) {
            received = true;
            Engine::Guard(c, "message", [&] { (*h)(c, arg); });
        }
    }
    return received;
}

bool GameObject::SendMessage(std::string_view message, const std::any& arg, bool requireReceiver) {
    // An inactive object gets nothing delivered, which with requireReceiver is logged just like a
    // missing handler.
    bool received = activeInHierarchy_ && DeliverMessage(message, arg);
    if (!received && requireReceiver)
        Log::Error("SendMessage " + std::string(message) + " has no receiver! (object '" + name_ + "')");
    return received;
}

bool GameObject::BroadcastMessage(std::string_view message, const std::any& arg, bool requireReceiver) {
    bool received = false;
    // An explicit stack gives a depth-first walk, parents before children.
    std::vector<GameObject*> todo{this};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        // Skipping here also skips the whole subtree, since its children are not pushed.
        if (!o->activeInHierarchy_) continue;
        // Delivery stands left of the ||; the other way round, the first receiver would stop all
        // later deliveries.
        received = o->DeliverMessage(message, arg) || received;
        auto& ch = o->transform_.Children();
        // Pushed in reverse so that the first child is popped first: for children A and B the
        // stack gets B, then A, and A's descendants come before B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) todo.push_back(&(*it)->GameObject());
    }
    if (!received && requireReceiver)
        Log::Error("BroadcastMessage " + std::string(message) + " has no receiver! (object '" + name_ + "')");
    return received;
}

// ---- Component

Component::~Component() = default;

Host::Transform& Component::Transform() const { return owner_->Transform(); }

const std::string& Component::ClassName() const { return class_->name; }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy_ && !destroying_; }

void Component::Enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is kept even when the engine is not told. During a batch the creation hooks have
    // not run yet, so no enable or disable may be issued here.
    if (!owner_->activeInHierarchy_ || owner_->inBatch_ || destroying_) return;
    if (on) owner_->engine_->EnableComponent(*this);
    else owner_->engine_->DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return owner_->engine_->StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { owner_->engine_->StopRoutine(handle); }
void Component::StopAllRoutines() { owner_->engine_->StopRoutines(*this); }

void Component::Invoke(float seconds, std::function<void()> action) {
    owner_->engine_->Delay(*this, seconds, std::move(action));
}

bool Component::SendMessage(std::string_view message, const std::any& arg, bool requireReceiver) const {
    return owner_->SendMessage(message, arg, requireReceiver);
}

} // namespace Host
