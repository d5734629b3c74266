#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/core/component.hpp"
#include "host/core/data_value.hpp"
#include "host/core/game_object.hpp"
#include "host/core/routine.hpp"

namespace Host {

class Engine;
class LoadContext;

// A service of the host that takes part in the frame (physics, rendering, input, storage,
// network). Created on first use through Engine::Service<T>().
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}           // input and network polling
    virtual void FixedStep(float) {}       // after the fixed hooks of one fixed step
    virtual void Render() {}               // world, then UI
    virtual void Present() {}              // after the overlay hooks
    virtual void EndFrame() {}             // after deferred destroys and scene loads
    virtual void BeforeSceneUnload() {}
    virtual void AfterSceneLoad() {}
    virtual void Shutdown() {}             // before the engine tears down its objects
};

// A template resource: the data of one object hierarchy, copied by Instantiate.
struct Template {
    std::string path;
    DataValue document;
};

struct EngineConfig {
    bool headless = true;
    std::string assetRoot;   // folder holding scenes/ and resources/; empty: the built-in default
    std::string dataDir;     // folder for stored settings; empty: the user's data folder
    uint64_t seed = 0;
};

// The host engine: owns scene objects, runs frames, keeps time, loads scenes and templates,
// runs timed steps and delayed calls. One engine is current at a time.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get(); // the current engine; aborts with a message when there is none

    const EngineConfig& Config() const { return config_; }
    std::string AssetPath(std::string_view relative) const;

    // ---- Objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; safe to repeat.
    void Destroy(GameObject& obj);
    void Destroy(GameObject& obj, float delaySeconds);
    void Destroy(Component& c);
    void DontDestroyOnLoad(GameObject& obj);

    // Building a batch: objects and components made inside run no hooks until the batch
    // ends, then all creation hooks of the batch run (in creation order).
    void BeginBatch();
    void EndBatch();

    // ---- Finding (creation order; inactive objects only when asked)
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    std::vector<GameObject*> Objects(bool includeInactive = true) const;
    std::vector<GameObject*> RootObjects() const;

    // ---- Scenes
    // Registers a scene built by code; a scene file assets/scenes/<name>.scene.json is used otherwise.
    void RegisterScene(std::string name, std::function<void(Engine&)> builder);
    bool SceneExists(std::string_view name) const;
    // Requests a scene load; it happens at the end of the frame.
    void LoadScene(std::string name);
    // Loads at once (start-up and tests); false when the scene is unknown.
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool SceneLoadPending() const { return pendingScene_.has_value(); }

    // ---- Templates and resources
    // A template by resource path (assets/resources/<path>.template.json); nullptr when missing.
    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // Templates placed inside templates nest at most this deep; a template entry that would
    // nest deeper, or that names a template already being built around it, is skipped.
    static constexpr int kMaxTemplateDepth = 32;
    // Copies a template; nullptr when `path` names no template.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
    // Copies a live object with its children and components; references inside the copy
    // point into the copy, references outside it stay.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Builds the objects of a scene or template document into the current scene.
    std::vector<GameObject*> BuildDocument(const DataValue& document, const std::string& source, Transform* parent = nullptr);
    // A text resource (assets/resources/<path>.txt or .json); nullopt when missing.
    std::optional<std::string> LoadTextResource(std::string_view path) const;

    // ---- Time
    float DeltaTime() const { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    void TimeScale(float scale);
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    uint64_t FrameCount() const { return frame_; }
    static constexpr float kMaxFrameDelta = 1.0f / 3.0f;
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;
    static constexpr int kMaxFixedStepsPerFrame = 5;

    // ---- Frames
    // Runs one frame; `realDelta` is the real time since the previous frame.
    void Step(float realDelta = kHeadlessFrame);
    bool QuitRequested() const { return quit_; }
    void Quit() { quit_ = true; }

    // ---- Delayed calls: `action` runs after `seconds` of scaled time (next frame when <= 0),
    // unless `owner` is gone by then.
    void Delay(Object& owner, float seconds, std::function<void()> action);

    // ---- Subsystems
    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        AddService(key, std::move(created));
        return ref;
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // ---- Timed steps (used through Component)
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Runs `fn` as a hook of `c`: an exception is logged with the class and object, and the frame goes on.
    template <class F>
    static void Guard(const Component* c, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportHookException(c, hook, e.what());
        } catch (...) {
            ReportHookException(c, hook, "unknown exception");
        }
    }
    static void ReportHookException(const Component* c, const char* hook, const char* what);

private:
    friend class GameObject;
    friend class Component;

    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner;
        uint64_t id;
        bool stopped = false;
    };
    struct DelayedCall {
        Ref<Object> owner;
        double due;
        uint64_t dueFrame;
        std::function<void()> action;
        bool fired = false;
    };

    void AddService(std::type_index key, std::unique_ptr<Subsystem> s);
    void RegisterObject(GameObject& obj);
    void ComponentAttached(Component& c);
    void CreateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Component& c);
    void ObjectActivated(GameObject& obj);
    void ObjectDeactivated(GameObject& obj);
    void RunStarts();
    void RunList(std::vector<Component*>& list, uint8_t mask, void (Component::*hook)(), const char* name);
    void RunRoutines();
    void RunDelayedCalls();
    void ProcessDestroys();
    void DestroyNow(GameObject& obj);
    // False, with the reason logged, when `name` is no scene or not a path to load a scene by.
    bool CheckSceneToLoad(const std::string& name) const;
    void PerformSceneLoad(const std::string& name);
    GameObject* BuildNode(const DataValue& node, Transform* parent, LoadContext& ctx);
    GameObject* BuildTemplateRoot(const Template& tpl, Transform* parent);
    void InsertSorted(std::vector<Component*>& list, Component* c);
    void ResumeRoutine(RoutineSlot& slot);

    EngineConfig config_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t nextSeq_ = 1;

    std::vector<Component*> pendingStart_;
    std::vector<Component*> updateList_, lateList_, fixedList_, overlayList_;
    bool listsDirty_ = false;

    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> destroySpare_;
    std::vector<Ref<Component>> componentDestroySpare_;

    int batchDepth_ = 0;
    std::vector<GameObject*> batch_;

    std::vector<RoutineSlot> routines_;
    uint64_t nextRoutineId_ = 1;
    bool routinesDirty_ = false;
    static constexpr int kReservedRoutineFrames = 4;
    std::vector<GameObject*> destroyScratch_;
    std::vector<DelayedCall> delayed_;
    std::vector<DelayedCall> delayedDue_;

    std::map<std::string, std::function<void(Engine&)>, std::less<>> sceneBuilders_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
    std::vector<std::string> templateChain_; // paths of the templates being built, outermost first

    std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> services_;
    std::vector<Subsystem*> serviceOrder_;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, fixedDeltaTime_ = 0.02f;
    double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
    uint64_t frame_ = 0;
    bool inFixed_ = false;
    bool quit_ = false;
    Engine* previous_ = nullptr;
};

} // namespace Host
