#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.hpp"
#include "host/core/engine.hpp"
#include "host/core/math.hpp"
#include "host/core/registry.hpp"
#include "host/render/sprite.hpp"

namespace Host {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const SpriteAtlas> atlas; // the atlas `clip` belongs to
    const SpriteClip* clip = nullptr;
    float speed = 1;
    // World units per second the state moves its object by, when the animator applies root
    // motion; x is mirrored while the object faces left.
    Vector2 rootMotion;
};

enum class AnimatorParameterType { Float, Int, Bool };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0; // a bool is 0 or 1, an int a whole number
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1; // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// A move from one state (or from any other state) to another, taken once its conditions hold
// and, with an exit time, once the state's normalised time has reached it.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::optional<float> exitTime;
    std::vector<AnimatorCondition> conditions;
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
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    int FindParameter(std::string_view name) const;
    // In the order they are tried.
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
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
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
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
    static void ReadParametersAndTransitions(const DataValue& doc, const std::string& file, AnimatorController& c);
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
// Parameters are those the controller declares (setting another name changes nothing); after
// each advance the first transition that applies is taken, at most one a frame, and its
// state starts from time 0.
class Animator : public Component {
public:
    AnimatorControllerRef controller;
    float speed = 1;
    // Moves the object by the states' root motion as they play.
    bool applyRootMotion = false;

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

    // False when the controller declares no such parameter.
    bool HasParameter(std::string_view name) const;
    bool SetFloat(std::string_view name, float value);
    bool SetInteger(std::string_view name, int value);
    bool SetBool(std::string_view name, bool value);
    // 0 (false) for a parameter the controller does not declare.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    const AnimatorState* Current() const;
    void Sync() const;
    void Show();
    bool SetParameter(std::string_view name, float value);
    float Parameter(std::string_view name) const;
    bool Holds(const AnimatorCondition& c) const;
    void TakeTransition();

    mutable AnimatorControllerRef applied_;
    mutable int state_ = -1;
    mutable float normalized_ = 0;
    mutable int shown_ = -1;
    mutable std::vector<float> parameters_; // by the applied controller's parameter index
};

} // namespace Host
