/*
 * Runs the frame and the life cycle of game objects, components, timed steps and scenes. Step
 * advances the clocks and then calls the phases in a fixed order, with destroys and requested
 * scene loads held back to the end. A component passes through CreateComponent, EnableComponent
 * and QueueStart before RunStarts puts it into the sorted lists that RunList walks. Hooks can
 * create, destroy or start things while these loops run, so changes are mostly marked with flags
 * or queued and applied later.
 */
#include "host/core/engine.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/resource_path.hpp"

#ifndef TORVIK_DEFAULT_ASSETS
#define TORVIK_DEFAULT_ASSETS "assets"
#endif

namespace Host {
namespace {
Engine* currentEngine = nullptr;
// Slack for sums of frame times that land a hair short: a call due at 1.0 runs when the clock
// reads 0.999995 instead of waiting another frame.
constexpr double kTimeEpsilon = 1e-5;

// Calls `fn` on every service in order. A hook may create a service on first use while the
// list is walked; the new one is inserted by order, so find our place again by the one just called.
template <class F>
void ForEachService(const std::vector<Subsystem*>& list, F fn) {
    // Suppose A at index 0 creates N, which sorts before it: the list becomes N, A, C, the search
    // sets i to 1 and C is next. N misses this phase, while a service inserted after A still gets
    // its call.
    for (size_t i = 0; i < list.size(); ++i) {
        Subsystem* s = list[i];
        fn(*s);
        if (list[i] != s) i = static_cast<size_t>(std::find(list.begin(), list.end(), s) - list.begin());
    }
}
} // namespace

uint64_t RoutineFrameNow() { return currentEngine ? currentEngine->FrameCount() : 0; }
double RoutineScaledNow() { return currentEngine ? currentEngine->Time() : 0; }
double RoutineRealNow() { return currentEngine ? currentEngine->UnscaledTime() : 0; }

// previous_ keeps the engine that was current and the destructor puts it back, so nested engines
// must end in the reverse order of their construction.
Engine::Engine(EngineConfig config) : config_(std::move(config)), previous_(currentEngine) {
    // An asset root in the config wins, then the environment variable, then the compiled-in
    // default.
    if (config_.assetRoot.empty()) {
        if (const char* env = std::getenv("TORVIK_ASSETS")) config_.assetRoot = env;
        else config_.assetRoot = TORVIK_DEFAULT_ASSETS;
    }
    currentEngine = this;
    // A level's play starts steps, delayed calls and destroys by the dozen: have room for them
    // before the first frame, so steady play never grows these lists.
    Routine::ReserveFrames(kReservedRoutineFrames);
    delayed_.reserve(64);
    delayedDue_.reserve(64);
    for (auto* queue : {&destroyQueue_, &destroySpare_}) queue->reserve(64);
    for (auto* queue : {&componentDestroyQueue_, &componentDestroySpare_}) queue->reserve(16);
}

Engine::~Engine() {
    for (auto* s : serviceOrder_) s->Shutdown();
    // Tear down every object with its hooks, then the services.
    for (auto& o : objects_)
        if (!o->Transform().Parent()) Destroy(*o);
    for (int guard = 0; guard < 8 && !destroyQueue_.empty(); ++guard) ProcessDestroys();
    // A slot doesn't own its coroutine, so clearing the list would leak the frames of steps still
    // suspended.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    delayed_.clear();
    objects_.clear();
    serviceOrder_.clear();
    services_.clear();
    currentEngine = previous_;
}

Engine* Engine::Current() { return currentEngine; }

Engine& Engine::Get() {
    if (!currentEngine) {
        std::fprintf(stderr, "Host::Engine::Get: no engine is running\n");
        std::abort();
    }
    return *currentEngine;
}

std::string Engine::AssetPath(std::string_view relative) const {
    return (std::filesystem::path(config_.assetRoot) / std::filesystem::path(relative)).string();
}

void Engine::ReportHookException(const Component* c, const char* hook, const char* what) {
    // `c` is null for work without a component, such as a scene builder or a delayed call owned by
    // another kind of object.
    std::string who = c ? c->ClassName() + " on '" + c->GameObject().Name() + "'" : std::string("engine");
    Log::Error("Exception in " + std::string(hook) + " of " + who + ": " + what);
}

void Engine::AddService(std::type_index key, std::unique_ptr<Subsystem> s) {
    Subsystem* raw = s.get();
    services_.emplace(key, std::move(s));
    // upper_bound places a new service after those of equal Order, so ties run in creation order.
    serviceOrder_.insert(std::upper_bound(serviceOrder_.begin(), serviceOrder_.end(), raw,
                                          [](Subsystem* a, Subsystem* b) { return a->Order() < b->Order(); }),
                         raw);
}

// ---------------------------------------------------------------- objects and hooks

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    // Objects and components draw from the same counter; InsertSorted uses a component's number to
    // break ties.
    ref.creationSeq_ = nextSeq_++;
    objects_.push_back(std::move(obj));
    RegisterObject(ref);
    if (parent) ref.Transform().SetParent(parent, false);
    return ref;
}

void Engine::RegisterObject(GameObject& obj) {
    if (batchDepth_ > 0) {
        obj.inBatch_ = true;
        batch_.push_back(&obj);
    }
}

// Hooks run at once only on an active object outside a batch. The flags are read again after
// OnCreate, since that hook may disable or destroy its own component.
void Engine::ComponentAttached(Component& c) {
    c.creationSeq_ = nextSeq_++;
    GameObject& o = c.GameObject();
    if (o.inBatch_ || !o.activeInHierarchy_) return; // hooks run when the batch ends or the object activates
    CreateComponent(c);
    if (c.enabled_ && !c.destroying_) EnableComponent(c);
}

void Engine::CreateComponent(Component& c) {
    if (c.created_) return;
    // Set before the hook, so a nested call can't run OnCreate twice and a throwing one isn't
    // retried. The destroy code also reads this flag: a component that never had OnCreate gets no
    // OnDestroy.
    c.created_ = true;
    Guard(&c, "OnCreate", [&] { c.OnCreate(); });
}

void Engine::EnableComponent(Component& c) {
    if (c.enabledHookLive_ || c.destroying_) return;
    // This flag pairs the hooks: OnDisable runs only after a matching OnEnable, and neither
    // repeats. RunList reads it too, so clearing it stops the frame hooks at once.
    c.enabledHookLive_ = true;
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    QueueStart(c);
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledHookLive_) return;
    c.enabledHookLive_ = false;
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::QueueStart(Component& c) {
    // started_ stays set for life, so enabling a component again doesn't repeat OnStart;
    // pendingStart_ keeps it from being queued twice.
    if (c.started_ || c.pendingStart_) return;
    c.pendingStart_ = true;
    pendingStart_.push_back(&c);
}

void Engine::ObjectActivated(GameObject& obj) {
    if (obj.inBatch_) return;
    // Walks by index because a hook may add components. An added one may already have had its
    // hooks from ComponentAttached, and then the flags turn the calls here into no-ops.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.destroying_) continue;
        CreateComponent(c);
        if (c.enabled_ && obj.activeInHierarchy_) EnableComponent(c);
    }
}

void Engine::ObjectDeactivated(GameObject& obj) {
    if (obj.inBatch_) return;
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        DisableComponent(c);
        // DisableComponent leaves timed steps running; deactivating the object ends them for good,
        // and activating it again doesn't bring them back.
        StopRoutines(c);
    }
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    // Only the outermost EndBatch does the work, and a call without an open batch is ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<GameObject*> batch;
    // Taken out first, so a batch opened by one of the hooks below fills a fresh list.
    batch.swap(batch_);
    // Every flag is cleared before the first hook runs; otherwise a hook that adds a component to
    // a later object of the batch would find it still held back.
    for (auto* o : batch) o->inBatch_ = false;
    // For objects A and then B, the components of A get both OnCreate and OnEnable before those of
    // B get OnCreate.
    for (auto* o : batch) {
        if (o->destroying_ || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroying_ || !o->activeInHierarchy_) continue;
            CreateComponent(c);
            if (c.enabled_ && o->activeInHierarchy_) EnableComponent(c);
        }
    }
}

void Engine::Destroy(GameObject& obj) {
    if (obj.destroying_) return;
    // Marked at once, so the finders skip it, but it stays in memory until ProcessDestroys. Its
    // children aren't marked until DestroyNow reaches them.
    obj.destroying_ = true;
    destroyQueue_.push_back(Ref<GameObject>(&obj));
}

void Engine::Destroy(GameObject& obj, float delaySeconds) {
    if (delaySeconds <= 0) {
        Destroy(obj);
        return;
    }
    GameObject* target = &obj;
    // The target is also the owner of the call, so the raw pointer is used only while the object
    // exists. The delay counts scaled time and stands still at time scale 0.
    Delay(obj, delaySeconds, [this, target] { Destroy(*target); });
}

void Engine::Destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    ++GameObject::componentEpoch_;
    componentDestroyQueue_.push_back(Ref<Component>(&c));
}

// The mark goes on the root because PerformSceneLoad tests only roots, so the whole hierarchy
// survives.
void Engine::DontDestroyOnLoad(GameObject& obj) { obj.Transform().Root()->GameObject().persistent_ = true; }

GameObject* Engine::Find(std::string_view name, bool includeInactive) const {
    for (auto& o : objects_)
        if (!o->destroying_ && (includeInactive || o->activeInHierarchy_) && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::Objects(bool includeInactive) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroying_ && (includeInactive || o->activeInHierarchy_)) out.push_back(o.get());
    return out;
}

// Returns a copy, so a caller can create or destroy objects while walking it.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroying_ && !o->Transform().Parent()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- the frame

void Engine::TimeScale(float scale) {
    // A NaN let in here would enter time_ and never leave it. Zero is allowed and stops scaled
    // time while unscaled time goes on.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("Time scale must be a finite value of 0 or more; kept " + std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
}

void Engine::InsertSorted(std::vector<Component*>& list, Component* c) {
    // Sorts by execution order, then by age: order 0 with number 7, order 0 with number 9 and
    // order -5 with number 12 run as 12, 7, 9.
    auto less = [](const Component* a, const Component* b) {
        if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
        return a->creationSeq_ < b->creationSeq_;
    };
    list.insert(std::upper_bound(list.begin(), list.end(), c, less), c);
}

void Engine::RunStarts() {
    // A start hook may add components; they start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->destroying_ || c->started_) {
            c->pendingStart_ = false;
            continue;
        }
        if (!c->IsActiveAndEnabled() || c->GameObject().inBatch_) continue; // stays pending
        c->pendingStart_ = false;
        c->started_ = true;
        // Listed before OnStart runs, so an exception there doesn't keep the component from
        // updating. Step runs the fixed steps before the starts, so OnUpdate can follow in this
        // frame but OnFixedUpdate comes in a later one.
        InsertSorted(updateList_, c);
        InsertSorted(lateList_, c);
        InsertSorted(fixedList_, c);
        InsertSorted(overlayList_, c);
        Guard(c, "OnStart", [&] { c->OnStart(); });
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return !c->pendingStart_; }),
                        pendingStart_.end());
}

void Engine::RunList(std::vector<Component*>& list, uint8_t mask, void (Component::*hook)(), const char* name) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Read just before each call, so a component that an earlier hook of the same pass
        // disabled or destroyed is skipped.
        if (!(c->hookMask_ & mask) || !c->enabledHookLive_ || c->destroying_) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            ReportHookException(c, name, e.what());
        } catch (...) {
            ReportHookException(c, name, "unknown exception");
        }
    }
}

void Engine::Step(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
    // Both clocks use the capped value: a stall of 2 seconds counts as a third of a second, so
    // unscaled time can fall behind the wall clock.
    unscaledDeltaTime_ = std::min(realDelta, kMaxFrameDelta);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    ++frame_;

    // 1. input and network
    ForEachService(serviceOrder_, [](Subsystem& s) { s.BeginFrame(); });

    // 2. fixed steps
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 on an empty accumulator runs two steps and carries 0.01
    // into the next frame.
    while (fixedAccumulator_ + kTimeEpsilon >= fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
        // While this is set, DeltaTime() returns the fixed step, so the same hook code works in
        // both phases.
        inFixed_ = true;
        RunList(fixedList_, Component::kHookFixed, &Component::OnFixedUpdate, "OnFixedUpdate");
        ForEachService(serviceOrder_, [this](Subsystem& s) { s.FixedStep(fixedDeltaTime_); });
        inFixed_ = false;
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    // A capped frame of 0.333 runs five steps, using 0.1, and the remaining 0.233 is dropped so
    // the backlog can't slow the following frames. After 0.11 the rest of 0.01 is less than a step
    // and is kept.
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ >= fixedDeltaTime_) fixedAccumulator_ = 0;

    // 3. start hooks
    RunStarts();

    // 4. per-frame hooks
    RunList(updateList_, Component::kHookUpdate, &Component::OnUpdate, "OnUpdate");

    // 5. timed steps, then delayed calls
    RunRoutines();
    RunDelayedCalls();

    // 6. late hooks
    RunList(lateList_, Component::kHookLate, &Component::OnLateUpdate, "OnLateUpdate");

    // 7. rendering: world and UI, overlays, present
    ForEachService(serviceOrder_, [](Subsystem& s) { s.Render(); });
    RunList(overlayList_, Component::kHookOverlay, &Component::OnOverlay, "OnOverlay");
    ForEachService(serviceOrder_, [](Subsystem& s) { s.Present(); });

    // 8. end of frame
    ProcessDestroys();
    if (pendingScene_) {
        // Taken out and reset before loading, so a LoadScene call made by the new scene's builder
        // or hooks is a new request for a later frame.
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        PerformSceneLoad(name);
    }
    ForEachService(serviceOrder_, [](Subsystem& s) { s.EndFrame(); });
}

// ---------------------------------------------------------------- destroy

void Engine::ProcessDestroys() {
    // Repeats because an OnDestroy hook may queue more; those entries go into the swapped-in queue
    // and are handled in the next round.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queues trade buffers with kept spares, so destroying never allocates in play.
        std::vector<Ref<Component>> comps = std::move(componentDestroySpare_); // kept empty
        comps.swap(componentDestroyQueue_);
        for (auto& r : comps)
            if (Component* c = r.Get()) {
                DisableComponent(*c);
                if (c->created_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
                StopRoutines(*c);
            }
        for (auto* list : {&updateList_, &lateList_, &fixedList_, &overlayList_, &pendingStart_})
            list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->destroying_ && !c->GameObject().destroying_; }),
                        list->end());
        for (auto& r : comps)
            if (Component* c = r.Get()) {
                auto& cs = c->GameObject().components_;
                cs.erase(std::remove_if(cs.begin(), cs.end(), [c](const auto& p) { return p.get() == c; }), cs.end());
            }
        std::vector<Ref<GameObject>> objs = std::move(destroySpare_); // kept empty
        objs.swap(destroyQueue_);
        // When a parent and then its child were queued, the child goes with the parent, and its
        // own entry must read empty here.
        for (auto& r : objs)
            if (GameObject* o = r.Get()) DestroyNow(*o);
        comps.clear();
        componentDestroySpare_ = std::move(comps);
        objs.clear();
        destroySpare_ = std::move(objs);
    }
}

void Engine::DestroyNow(GameObject& root) {
    // Collect the hierarchy, parents before children (into the kept list, unless a hook of
    // this very destroy destroys again).
    std::vector<GameObject*> all = std::move(destroyScratch_);
    all.clear();
    all.push_back(&root);
    // The list grows while it is walked, which gathers the hierarchy level by level.
    for (size_t i = 0; i < all.size(); ++i)
        for (auto* ch : all[i]->Transform().Children()) all.push_back(&ch->GameObject());
    ++GameObject::componentEpoch_;
    for (auto* o : all) {
        o->destroying_ = true;
        for (auto& c : o->components_) {
            DisableComponent(*c);
            c->destroying_ = true;
        }
    }
    // A second pass, so OnDisable has run across the hierarchy before the first OnDestroy, and
    // that hook can still reach parents, children and siblings in memory.
    for (auto* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->created_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            StopRoutines(*c);
        }
    // Drop the delayed calls and queue entries of the dead, detach, and release.
    for (auto* o : all) {
        auto& pq = pendingStart_;
        pq.erase(std::remove_if(pq.begin(), pq.end(), [o](Component* c) { return &c->GameObject() == o; }), pq.end());
    }
    // These lists hold raw pointers, so the entries must go before components_.clear() frees what
    // they point at.
    for (auto* list : {&updateList_, &lateList_, &fixedList_, &overlayList_})
        list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->destroying_; }), list->end());
    root.Transform().DetachFromParent();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        o->components_.clear(); // component handles read empty from here on
        o->Transform().children_.clear();
        o->Transform().parent_ = nullptr;
        o->reaped_ = true;
    }
    // The reaped_ flag lets one pass release the whole hierarchy, and the survivors keep their
    // creation order, which the finders rely on.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& p) { return p->reaped_; }),
                   objects_.end());
    all.clear();
    destroyScratch_ = std::move(all);
}

// ---------------------------------------------------------------- timed steps and delayed calls

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // Release hands the coroutine over to this method, so the refusal below has to destroy it by
    // hand.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.destroying_ || !owner.GameObject().activeInHierarchy_) {
        Log::Warning("Timed step not started: " + owner.ClassName() + " on '" + owner.GameObject().Name() + "' is inactive");
        h.destroy();
        return {};
    }
    uint64_t id = nextRoutineId_++;
    routines_.push_back({h, &owner, id});
    // Runs the step up to its first wait before StartRoutine returns. A step that finishes in that
    // stretch yields an empty handle.
    ResumeRoutine(routines_.back());
    // the slot may have moved if the step started others
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineSlot& s) { return s.id == id; });
    if (it != routines_.end() && (it->stopped || it->handle.done())) {
        it->stopped = true;
        routinesDirty_ = true;
        return {};
    }
    return {id};
}

void Engine::ResumeRoutine(RoutineSlot& slot) {
    // Copied before resuming: the step may start others, which can reallocate routines_ and leave
    // `slot` dangling.
    Routine::Handle h = slot.handle;
    Component* owner = slot.owner;
    h.resume();
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            ReportHookException(owner, "timed step", e.what());
        } catch (...) {
            ReportHookException(owner, "timed step", "unknown exception");
        }
        h.promise().error = nullptr;
    }
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r.id == handle.id) {
            r.stopped = true;
            routinesDirty_ = true;
        }
}

// Only marks the slots. RunRoutines destroys the coroutines after its pass, so a step can stop
// itself or its owner's steps while it is running.
void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner && !r.stopped) {
            r.stopped = true;
            routinesDirty_ = true;
        }
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    for (auto& r : routines_)
        if (r.id == handle.id) return !r.stopped && !r.handle.done();
    return false;
}

void Engine::RunRoutines() {
    // Steps started during this pass have already run their first stretch and wait for the next
    // frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = routines_[i];
        if (slot.stopped || slot.handle.done()) continue;
        const RoutineWake& w = slot.handle.promise().wake;
        // The earliest frame applies to every kind of wake, and an Until condition isn't even
        // called before it.
        if (frame_ < w.frame) continue;
        bool due = true;
        switch (w.kind) {
        case RoutineWake::Kind::Frame: break;
        case RoutineWake::Kind::ScaledTime: due = time_ + kTimeEpsilon >= w.time; break;
        case RoutineWake::Kind::RealTime: due = unscaledTime_ + kTimeEpsilon >= w.time; break;
        case RoutineWake::Kind::Until:
            try {
                // An empty condition counts as met, and so does one that throws: the step wakes
                // instead of waiting forever.
                due = !w.until || w.until();
            } catch (...) {
                due = true;
            }
            break;
        }
        if (!due) continue;
        uint64_t id = slot.id;
        ResumeRoutine(slot);
        // routines_ may have grown; find the slot again by index (it never moves before n)
        RoutineSlot& again = routines_[i];
        if (again.id == id && again.handle.done()) {
            again.stopped = true;
            routinesDirty_ = true;
        }
    }
    // Slots are removed only after the pass, which keeps the indexes below n in place.
    if (routinesDirty_) {
        for (auto& r : routines_)
            if (r.stopped && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& r) { return !r.handle; }),
                        routines_.end());
        routinesDirty_ = false;
    }
}

void Engine::Delay(Object& owner, float seconds, std::function<void()> action) {
    // Negative, NaN and infinite delays all become 0. With frame_ + 1 as the earliest frame, a
    // call queued in frame 10 runs in frame 11 at the soonest, even when another delayed call
    // queued it.
    double due = time_ + std::max(0.0f, std::isfinite(seconds) ? seconds : 0.0f);
    delayed_.push_back({Ref<Object>(&owner), due, frame_ + 1, std::move(action), false});
}

void Engine::RunDelayedCalls() {
    if (delayed_.empty()) return;
    delayedDue_.clear();
    for (auto& d : delayed_)
        if (!d.owner || (frame_ >= d.dueFrame && time_ + kTimeEpsilon >= d.due)) {
            // Moved to a separate list before any action runs, because an action may call Delay
            // and grow delayed_.
            delayedDue_.push_back(std::move(d));
            d.fired = true;
        }
    if (delayedDue_.empty()) return;
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedCall& d) { return d.fired; }),
                   delayed_.end());
    // Calls due in the same frame run in the order they were queued, not by due time.
    for (auto& d : delayedDue_) {
        if (!d.owner) continue; // owner gone: the call is dropped
        try {
            d.action();
        } catch (const std::exception& e) {
            ReportHookException(dynamic_cast<Component*>(d.owner.Get()), "delayed call", e.what());
        } catch (...) {
            ReportHookException(dynamic_cast<Component*>(d.owner.Get()), "delayed call", "unknown exception");
        }
    }
    delayedDue_.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> builder) {
    // Registering a name again replaces its builder.
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::SceneExists(std::string_view name) const {
    // A builder hides a scene file of the same name, here and in PerformSceneLoad.
    if (sceneBuilders_.count(name)) return true;
    return IsSafeResourcePath(name) &&
           std::filesystem::is_regular_file(AssetPath("scenes/" + std::string(name) + ".scene.json"));
}

bool Engine::CheckSceneToLoad(const std::string& name) const {
    // A scene built by code may carry any name; only a file name must stay inside the assets.
    if (!sceneBuilders_.count(name) && !AcceptResourcePath("Scene", name)) return false;
    if (SceneExists(name)) return true;
    Log::Error("Scene '" + name + "' couldn't be loaded: no such scene");
    return false;
}

void Engine::LoadScene(std::string name) {
    // The last accepted request of a frame wins; a rejected name leaves an earlier request in
    // place.
    if (CheckSceneToLoad(name)) pendingScene_ = std::move(name);
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!CheckSceneToLoad(name)) return false;
    PerformSceneLoad(name);
    return true;
}

void Engine::PerformSceneLoad(const std::string& name) {
    for (auto* s : serviceOrder_) s->BeforeSceneUnload();
    for (auto* root : RootObjects())
        if (!root->persistent_) Destroy(*root);
    // Flushed now, so the old scene's closing hooks finish before any new object is built.
    // Persistent roots stay.
    ProcessDestroys();
    activeScene_ = name;
    // The batch holds back the creation hooks until the whole scene stands, so they can find
    // objects built after their own.
    BeginBatch();
    if (auto it = sceneBuilders_.find(name); it != sceneBuilders_.end()) {
        // A builder that throws is logged and keeps what it had built; EndBatch still runs, so the
        // batch depth stays balanced.
        Guard(nullptr, "scene builder", [&] { it->second(*this); });
    } else {
        std::string path = AssetPath("scenes/" + name + ".scene.json");
        auto text = ReadTextFile(path);
        auto parsed = text ? ParseData(*text) : DataParseResult{std::nullopt, "cannot read the file"};
        // By now the old scene is gone and activeScene_ holds the new name, so a file that can't
        // be read or parsed leaves just the persistent objects and whatever the closing hooks
        // created.
        if (!parsed.value) Log::Error("Scene '" + name + "' (" + path + "): " + parsed.error);
        else BuildDocument(*parsed.value, path);
    }
    EndBatch();
    // Creation hooks have run by this point, but OnStart waits for the next RunStarts.
    for (auto* s : serviceOrder_) s->AfterSceneLoad();
}

} // namespace Host
