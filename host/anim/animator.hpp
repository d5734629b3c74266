#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/render/sprite.hpp"

namespace Host {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const SpriteAtlas> atlas; // the atlas `clip` belongs to
    const SpriteClip* clip = nullptr;
    float speed = 1;
};

// The states of a state-machine animator: each state shows one clip of an atlas. An override
// set has the same states as the controller it overrides, with some clips replaced. Loaded
// from assets/<path>.controller.json or assets/<path>.overrides.json (see docs/presentation.md).
class AnimatorController {
public:
    // By path, through the current engine; nullptr (with an error logged) when missing.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);

    const std::string& Path() const { return path_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    int FindState(std::string_view name) const;
    int DefaultState() const { return default_; }
    // The controller an override set replaces clips of; nullptr for a plain controller.
    const std::shared_ptr<const AnimatorController>& Overrides() const { return base_; }
    const SpriteAtlas* Atlas() const { return atlas_.get(); }
    const std::shared_ptr<const SpriteAtlas>& AtlasHandle() const { return atlas_; }

private:
    friend class AnimatorLibrary;
    std::string path_;
    std::shared_ptr<const SpriteAtlas> atlas_;
    std::shared_ptr<const AnimatorController> base_;
    std::vector<AnimatorState> states_;
    int default_ = 0;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

class AnimatorLibrary final : public Subsystem {
public:
    explicit AnimatorLibrary(Engine& engine) : engine_(engine) {}
    AnimatorControllerRef Load(std::string_view path);

private:
    // Override sets over override sets, at most this many in a chain.
    static constexpr size_t kMaxNesting = 5;
    AnimatorControllerRef Build(const std::string& path, std::string& error);
    Engine& engine_;
    std::map<std::string, AnimatorControllerRef, std::less<>> cache_;
    std::vector<std::string> building_; // paths being built, outermost first
};

template <> struct FieldCodec<AnimatorControllerRef> {
    static bool Read(const DataValue& v, AnimatorControllerRef& out, LoadContext&);
    static DataValue Write(const AnimatorControllerRef& v, SaveContext&);
};

class SpriteRenderer;

// A state-machine animator on the sprite renderer of its object (or of its first child that has
// one). States are played by name: an unknown name changes nothing, and playing the state that
// is already current goes on without restarting. The normalised time counts plays of the
// state's clip and keeps counting across loops (2.5: half way through the third play); a clip
// that does not loop holds its last frame. Time is scaled time: at time scale 0 it stands still.
// Switching to another controller or override set keeps the current state and its time when
// the new one has a state of that name, and goes to its default state otherwise.
class Animator : public Component {
public:
    AnimatorControllerRef controller;
    float speed = 1;

    const AnimatorControllerRef& Controller() const { return controller; }
    void Controller(AnimatorControllerRef c);

    bool HasState(std::string_view name) const;
    // Layer 0 is the only layer; -1 means the same. False when nothing was played.
    bool Play(std::string_view state, int layer = -1);
    // Plays at the given normalised time, even when the state is already current.
    bool Play(std::string_view state, int layer, float normalizedTime);

    // Empty when there is no controller.
    const std::string& CurrentStateName() const;
    bool IsCurrentState(std::string_view name) const;
    float NormalizedTime() const;
    float CurrentClipLength() const;
    bool CurrentStateLoops() const;
    // The x scale of the animated object in the world: negative when it faces left.
    float XScale() const;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    const AnimatorState* Current() const;
    void Sync() const;
    void Show();

    mutable AnimatorControllerRef applied_;
    mutable int state_ = -1;
    mutable float normalized_ = 0;
    mutable int shown_ = -1;
};

} // namespace Host
