/*
 * Turns JSON descriptions of sprite animations into shared controllers and plays them on a
 * component. AnimatorLibrary reads, checks and caches each controller by path, resolving state and
 * parameter names to indices so that playback compares numbers. Animator holds the playing side:
 * the current state's index, a normalized time where 1 is one pass through the clip, and one float
 * per parameter. Its accessors go through Sync, which adopts a changed controller before those
 * indices are used. Each late update advances time, applies root motion, takes at most one
 * transition and hands the resulting frame to a SpriteRenderer.
 */
#include "host/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/data_value.hpp"
#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/resource_path.hpp"
#include "host/render/sprite_renderer.hpp"

namespace Host {

HOST_REGISTER(Animator, "Host::Animator", HOST_FIELD(controller), HOST_FIELD(speed), HOST_FIELD(applyRootMotion));

namespace {
// Lets CurrentStateName return a reference even when there is no state; the static outlives the
// call, where a temporary string would not.
const std::string& NoName() {
    static const std::string none;
    return none;
}

// A renderer on the component's own object wins over one found through the children. The result
// may be null, which Show must handle.
SpriteRenderer* TargetOf(const Component& c) {
    if (auto* r = c.GetComponent<SpriteRenderer>()) return r;
    return c.GetComponentInChildren<SpriteRenderer>(true);
}
} // namespace

// ---------------------------------------------------------------- controllers

AnimatorControllerRef AnimatorController::Load(std::string_view path) {
    // The cache belongs to the current engine's library, so without an engine there is nowhere to
    // load from and the caller gets null.
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("Animator controller '" + std::string(path) + "': no engine");
        return nullptr;
    }
    return e->Service<AnimatorLibrary>().Load(path);
}

// Returns the index into States(), or -1 when the name is unknown. Indices belong to one
// controller, so going from one controller to another means looking the name up again, as Sync
// does.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Needs the states already in the controller, because transitions are stored as state indices.
// Parameters are read before transitions for the same reason: conditions hold parameter indices. A
// bad entry is skipped with a warning and does not fail the controller.
void AnimatorLibrary::ReadParametersAndTransitions(const DataValue& doc, const std::string& file, AnimatorController& c) {
    if (const DataValue* params = doc.Find("parameters"); params && params->IsArray()) {
        for (const auto& p : params->AsArray()) {
            const DataValue* name = p.Find("name");
            const DataValue* type = p.Find("type");
            // A repeated name is refused because lookups stop at the first match, so a second
            // entry could not be reached by name.
            if (!name || !name->IsString() || name->AsString().empty() || c.FindParameter(name->AsString()) >= 0) {
                Log::Warning(file + ": a parameter needs a name of its own; skipped");
                continue;
            }
            AnimatorParameter param;
            param.name = name->AsString();
            // A missing type is silently a float; an unknown one is also a float but gets a
            // warning.
            const std::string kind = type && type->IsString() ? type->AsString() : "float";
            if (kind == "int") param.type = AnimatorParameterType::Int;
            else if (kind == "bool") param.type = AnimatorParameterType::Bool;
            else if (kind != "float") Log::Warning(file + ": parameter '" + param.name + "' has no type '" + kind + "'; a float");
            // Values of all three types are kept as floats, so a default of true becomes 1 and
            // false becomes 0. The declared type does not restrict which kind of default is
            // accepted.
            if (const DataValue* d = p.Find("default")) {
                if (d->IsNumber()) param.defaultValue = static_cast<float>(d->AsNumber());
                else if (d->IsBool()) param.defaultValue = d->AsBool() ? 1.0f : 0.0f;
            }
            c.parameters_.push_back(std::move(param));
        }
    }
    const DataValue* transitions = doc.Find("transitions");
    if (!transitions || !transitions->IsArray()) return;
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"if", AnimatorConditionMode::If},         {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals}, {"notEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& t : transitions->AsArray()) {
        const DataValue* from = t.Find("from");
        const DataValue* to = t.Find("to");
        AnimatorTransition tr;
        // Leaving out "from" means the same as writing "any". That word is therefore taken, and a
        // state named "any" cannot be the source of a transition.
        const bool anyState = !from || (from->IsString() && from->AsString() == "any");
        // A "from" that is not a string gives -2 and an unknown name gives -1. The anyState flag
        // is tested beside the index below so that a failed lookup is not taken for a transition
        // from any state.
        tr.from = anyState ? AnimatorTransition::kAnyState : (from->IsString() ? c.FindState(from->AsString()) : -2);
        tr.to = to && to->IsString() ? c.FindState(to->AsString()) : -1;
        if (tr.from == -2 || (tr.from < 0 && !anyState) || tr.to < 0) {
            Log::Warning(file + ": a transition names a state the controller does not have; skipped");
            continue;
        }
        if (const DataValue* e = t.Find("exitTime"); e && e->IsNumber()) tr.exitTime = static_cast<float>(e->AsNumber());
        // One unresolved condition drops the whole transition. Dropping just that condition would
        // leave a transition that fires more easily than its file says.
        bool usable = true;
        if (const DataValue* conds = t.Find("conditions"); conds && conds->IsArray()) {
            for (const auto& cd : conds->AsArray()) {
                const DataValue* param = cd.Find("parameter");
                const DataValue* mode = cd.Find("mode");
                AnimatorCondition cond;
                cond.parameter = param && param->IsString() ? c.FindParameter(param->AsString()) : -1;
                const auto* m = mode && mode->IsString()
                                    ? std::find_if(std::begin(modes), std::end(modes),
                                                   [&](const auto& pm) { return mode->AsString() == pm.first; })
                                    : std::end(modes);
                if (cond.parameter < 0 || m == std::end(modes)) {
                    usable = false;
                    break;
                }
                cond.mode = m->second;
                if (const DataValue* th = cd.Find("threshold"); th && th->IsNumber())
                    cond.threshold = static_cast<float>(th->AsNumber());
                tr.conditions.push_back(cond);
            }
        }
        // With neither an exit time nor a condition, nothing would hold the transition back and it
        // would fire at the first update in its source state.
        if (!usable || (!tr.exitTime && tr.conditions.empty())) {
            Log::Warning(file + ": a transition needs an exit time or conditions on declared parameters; skipped");
            continue;
        }
        // File order is kept because it is the priority: TakeTransition takes the first transition
        // that fits.
        c.transitions_.push_back(std::move(tr));
    }
}

AnimatorControllerRef AnimatorLibrary::Load(std::string_view path) {
    // A cached null counts as a hit, so a controller that failed before returns null here without
    // another read or another log line.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    std::string key(path), error;
    AnimatorControllerRef c;
    // An override set loads its controller here before it is cached itself, so a set that
    // comes back to itself must be caught on the chain of those being built.
    if (std::find(building_.begin(), building_.end(), key) != building_.end()) {
        // The message spells out the chain. If set a names b and b names a, it reads "a -> b ->
        // a".
        error = "override sets form a cycle: ";
        for (const std::string& p : building_) error += p + " -> ";
        error += key;
    } else if (building_.size() >= kMaxNesting) {
        error = "override sets nest too deep";
    } else {
        building_.push_back(key);
        // Takes the key off the chain when this block ends, even if Build throws. A key left
        // behind would make a later load of that path look like a cycle.
        struct Pop {
            std::vector<std::string>& chain;
            ~Pop() { chain.pop_back(); }
        } pop{building_};
        c = Build(key, error);
    }
    // An empty error with a null result means the reason has already been logged, as with a
    // rejected path in Build.
    if (!c && !error.empty()) Log::Error("Animator controller '" + key + "' could not be loaded: " + error);
    // Failures are stored too. In a cycle the inner call has already stored null for this key, and
    // emplace leaves that entry alone; the outer result is null as well, because its base could
    // not be loaded.
    cache_.emplace(key, c);
    return c;
}

// Returns null on failure, with the reason in error unless it was logged already. For an override
// set it calls back into Load for the base, which is the recursion that the building chain guards.
AnimatorControllerRef AnimatorLibrary::Build(const std::string& path, std::string& error) {
    if (!AcceptResourcePath("Animator controller", path)) return nullptr; // logged there
    std::string file = engine_.AssetPath(path + ".controller.json");
    auto text = ReadTextFile(file);
    bool isOverride = false;
    // The plain controller file wins when both exist; the override file is tried only if the first
    // cannot be read.
    if (!text) {
        file = engine_.AssetPath(path + ".overrides.json");
        text = ReadTextFile(file);
        isOverride = true;
    }
    if (!text) {
        error = "no " + path + ".controller.json or " + path + ".overrides.json";
        return nullptr;
    }
    auto parsed = ParseData(*text);
    if (!parsed.value || !parsed.value->IsObject()) {
        error = file + ": " + (parsed.error.empty() ? "expected an object" : parsed.error);
        return nullptr;
    }
    const DataValue& doc = *parsed.value;
    auto c = std::make_shared<AnimatorController>();
    c->path_ = path;
    SpriteLibrary& sprites = engine_.Service<SpriteLibrary>();

    if (isOverride) {
        const DataValue* base = doc.Find("controller");
        if (!base || !base->IsString()) {
            error = file + ": \"controller\" must name the controller this set overrides";
            return nullptr;
        }
        // The base may itself be an override set, so sets can be stacked. Going through Load also
        // shares the cached base.
        AnimatorControllerRef b = Load(base->AsString());
        if (!b) {
            error = file + ": its controller '" + base->AsString() + "' could not be loaded";
            return nullptr;
        }
        c->base_ = b;
        c->atlas_ = b->atlas_;
        if (const DataValue* a = doc.Find("atlas"); a && a->IsString())
            c->atlas_ = sprites.Atlas(a->AsString());
        // Null here can mean that the atlas named by this set failed to load; there is no falling
        // back to the base's atlas in that case.
        if (!c->atlas_) {
            error = file + ": no atlas";
            return nullptr;
        }
        // States are copied so that replacing clips below leaves the shared base unchanged. Since
        // their order and names stay the same, the copied default index and the indices inside the
        // transitions remain valid.
        c->states_ = b->states_;
        c->default_ = b->default_;
        c->parameters_ = b->parameters_;
        c->transitions_ = b->transitions_;
        const DataValue* clips = doc.Find("clips");
        if (clips && !clips->IsObject()) {
            error = file + ": \"clips\" must map clip names to their replacements";
            return nullptr;
        }
        for (auto& st : c->states_) {
            // The lookup is by the clip's name, not the state's, so one entry replaces that clip
            // in every state that plays it. Without "clips" the set plays as its base does.
            const DataValue* repl = clips ? clips->Find(st.clip->name) : nullptr;
            if (!repl) continue;
            const SpriteClip* found = repl->IsString() ? c->atlas_->FindClip(repl->AsString()) : nullptr;
            if (!found) {
                Log::Warning(file + ": no clip '" + (repl->IsString() ? repl->AsString() : std::string("?")) +
                             "' to put in place of '" + st.clip->name + "'; kept");
                continue;
            }
            // Clip and atlas must change together: the clip's frame numbers are looked up in the
            // state's atlas when shown. States that keep their clip also keep the base's atlas.
            st.clip = found;
            st.atlas = c->atlas_;
        }
        return c;
    }

    const DataValue* atlas = doc.Find("atlas");
    if (!atlas || !atlas->IsString()) {
        error = file + ": \"atlas\" must name the sprite atlas of the clips";
        return nullptr;
    }
    c->atlas_ = sprites.Atlas(atlas->AsString());
    if (!c->atlas_) {
        error = file + ": the atlas '" + atlas->AsString() + "' could not be loaded";
        return nullptr;
    }
    const DataValue* states = doc.Find("states");
    if (!states || !states->IsArray() || states->AsArray().empty()) {
        error = file + ": \"states\" must list at least one state";
        return nullptr;
    }
    for (const auto& s : states->AsArray()) {
        const DataValue* name = s.Find("name");
        const DataValue* clip = s.Find("clip");
        if (!name || !name->IsString() || name->AsString().empty() || !clip || !clip->IsString()) {
            Log::Warning(file + ": a state needs a name and a clip; skipped");
            continue;
        }
        const SpriteClip* sc = c->atlas_->FindClip(clip->AsString());
        if (!sc) {
            Log::Warning(file + ": state '" + name->AsString() + "' names no clip of the atlas ('" +
                         clip->AsString() + "'); skipped");
            continue;
        }
        // Names must be unique because Play, transitions and controller changes all find states by
        // name.
        if (c->FindState(name->AsString()) >= 0) {
            Log::Warning(file + ": state '" + name->AsString() + "' is listed twice; the first stays");
            continue;
        }
        AnimatorState st;
        st.name = name->AsString();
        st.atlas = c->atlas_;
        st.clip = sc;
        if (const DataValue* sp = s.Find("speed"); sp && sp->IsNumber())
            st.speed = static_cast<float>(sp->AsNumber());
        // Root motion must be an array of exactly two numbers; anything else is ignored and the
        // state keeps its initial value.
        if (const DataValue* rm = s.Find("rootMotion"); rm && rm->IsArray() && rm->AsArray().size() == 2 &&
                                                       rm->AsArray()[0].IsNumber() && rm->AsArray()[1].IsNumber())
            st.rootMotion = {static_cast<float>(rm->AsArray()[0].AsNumber()), static_cast<float>(rm->AsArray()[1].AsNumber())};
        c->states_.push_back(std::move(st));
    }
    if (c->states_.empty()) {
        error = file + ": no usable state";
        return nullptr;
    }
    if (const DataValue* d = doc.Find("defaultState"); d && d->IsString()) {
        int idx = c->FindState(d->AsString());
        if (idx < 0)
            Log::Warning(file + ": the default state '" + d->AsString() +
                         "' is not listed; the first state is the default");
        // An unknown name gives -1, which is raised to 0, the first state kept. The search runs
        // after the loop because skipped entries shift the positions.
        c->default_ = std::max(0, idx);
    }
    // Must follow the state loop, since transitions to states not yet listed would be thrown away.
    ReadParametersAndTransitions(doc, file, *c);
    return c;
}

bool FieldCodec<AnimatorControllerRef>::Read(const DataValue& v, AnimatorControllerRef& out, LoadContext&) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    if (!v.IsString()) return false;
    // A path that fails to load still counts as a successful read with a null controller; only a
    // value that is neither null nor a string is refused.
    out = v.AsString().empty() ? nullptr : AnimatorController::Load(v.AsString());
    return true;
}

// Saves just the path, which Read hands back to Load, so the contents of a controller are not
// written.
DataValue FieldCodec<AnimatorControllerRef>::Write(const AnimatorControllerRef& v, SaveContext&) {
    return v ? DataValue(v->Path()) : DataValue();
}

// ---------------------------------------------------------------- animator

void Animator::Sync() const {
    // The controller field can be assigned without going through the setter, so the change is
    // noticed here by comparing it with the one last adopted.
    if (applied_ == controller) return;
    std::string_view previous = state_ >= 0 && applied_
                                    ? std::string_view(applied_->States()[static_cast<size_t>(state_)].name)
                                    : std::string_view();
    // Playback continues across a swap if the new controller has a state of the same name: "run"
    // at 0.4 stays "run" at 0.4. Otherwise it starts the new default state at 0.
    int keep = controller && !previous.empty() ? controller->FindState(previous) : -1;
    if (keep >= 0) {
        state_ = keep;
    } else {
        state_ = controller ? controller->DefaultState() : -1;
        normalized_ = 0;
    }
    // Parameters carry over by name: an override set has its controller's.
    std::vector<float> values;
    if (controller) {
        values.reserve(controller->Parameters().size());
        for (const AnimatorParameter& p : controller->Parameters()) {
            // Old values are found through the old controller's indices, so this must finish
            // before applied_ is replaced. A parameter the old controller lacked starts at its
            // default.
            const int old = applied_ ? applied_->FindParameter(p.name) : -1;
            values.push_back(old >= 0 && static_cast<size_t>(old) < parameters_.size() ? parameters_[static_cast<size_t>(old)]
                                                                                         : p.defaultValue);
        }
    }
    parameters_.swap(values);
    applied_ = controller;
    // Forces the next Show to set the sprite, because the same frame number may mean another
    // picture in the new controller's atlas.
    shown_ = -1;
}

// The pointer leads into the adopted controller's states, so do not keep it across a controller
// change. Null means there is no controller.
const AnimatorState* Animator::Current() const {
    Sync();
    return applied_ && state_ >= 0 ? &applied_->States()[static_cast<size_t>(state_)] : nullptr;
}

void Animator::Controller(AnimatorControllerRef c) {
    controller = std::move(c);
    // Show reaches Sync through Current, so the new controller is adopted and drawn at once.
    Show();
}

bool Animator::HasState(std::string_view name) const {
    return controller && controller->FindState(name) >= 0;
}

bool Animator::Play(std::string_view state, int layer) {
    // There is one layer; 0 and negative numbers stand for it, and higher ones are refused.
    if (layer > 0) return false;
    Sync();
    int idx = applied_ ? applied_->FindState(state) : -1;
    if (idx < 0) return false;
    // Asking for the state already playing succeeds without restarting it, so this can be called
    // each frame. Use the overload with a time to restart.
    if (idx == state_) return true;
    state_ = idx;
    normalized_ = 0;
    Show();
    return true;
}

// Jumps to the given time even if the state is already playing, so a time of 0 restarts it. A time
// that is not finite is ignored and the call acts like the plain Play, since Show could not turn
// it into a frame index.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer > 0 || !std::isfinite(normalizedTime)) return Play(state, layer);
    Sync();
    int idx = applied_ ? applied_->FindState(state) : -1;
    if (idx < 0) return false;
    state_ = idx;
    normalized_ = normalizedTime;
    Show();
    return true;
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorState* s = Current();
    return s ? s->name : NoName();
}

bool Animator::IsCurrentState(std::string_view name) const {
    const AnimatorState* s = Current();
    return s && s->name == name;
}

float Animator::NormalizedTime() const {
    Sync();
    return normalized_;
}

// The clip's own length, not adjusted for the animator's or the state's speed.
float Animator::CurrentClipLength() const {
    const AnimatorState* s = Current();
    return s && s->clip ? s->clip->Length() : 0;
}

bool Animator::CurrentStateLoops() const {
    const AnimatorState* s = Current();
    return s && s->clip && s->clip->loop;
}

float Animator::XScale() const {
    return Transform().LossyScale().x;
}

bool Animator::HasParameter(std::string_view name) const {
    Sync();
    return applied_ && applied_->FindParameter(name) >= 0;
}

// Returns false and changes nothing for an undeclared name or a value that is not finite. The
// declared type is not checked, so SetFloat also works on a bool parameter.
bool Animator::SetParameter(std::string_view name, float value) {
    Sync();
    const int i = applied_ ? applied_->FindParameter(name) : -1;
    if (i < 0 || !std::isfinite(value)) return false;
    parameters_[static_cast<size_t>(i)] = value;
    return true;
}

// An undeclared name reads as 0, which GetBool reports as false; use HasParameter to tell the two
// apart.
float Animator::Parameter(std::string_view name) const {
    Sync();
    const int i = applied_ ? applied_->FindParameter(name) : -1;
    return i < 0 ? 0.0f : parameters_[static_cast<size_t>(i)];
}

bool Animator::SetFloat(std::string_view name, float value) { return SetParameter(name, value); }
bool Animator::SetInteger(std::string_view name, int value) { return SetParameter(name, static_cast<float>(value)); }
bool Animator::SetBool(std::string_view name, bool value) { return SetParameter(name, value ? 1.0f : 0.0f); }
float Animator::GetFloat(std::string_view name) const { return Parameter(name); }
// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(std::lround(Parameter(name))); }
bool Animator::GetBool(std::string_view name) const { return Parameter(name) != 0; }

bool Animator::Holds(const AnimatorCondition& c) const {
    // The index needs no check: loading drops transitions with unresolved parameters, and Sync
    // sizes the values to the controller's list.
    const float v = parameters_[static_cast<size_t>(c.parameter)];
    switch (c.mode) {
    case AnimatorConditionMode::If: return v != 0;
    case AnimatorConditionMode::IfNot: return v == 0;
    case AnimatorConditionMode::Greater: return v > c.threshold;
    case AnimatorConditionMode::Less: return v < c.threshold;
    case AnimatorConditionMode::Equals: return v == c.threshold;
    case AnimatorConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

// Requires an adopted controller, which OnLateUpdate has established through Current. Parameters
// are only read, so a condition that holds keeps holding until the game changes the value.
void Animator::TakeTransition() {
    for (const AnimatorTransition& t : applied_->Transitions()) {
        // A transition from any state is passed over when its target is already playing; otherwise
        // it would restart that state on each update while its conditions hold. One that names its
        // source may lead back to the same state and restart it.
        if (t.from == AnimatorTransition::kAnyState ? t.to == state_ : t.from != state_) continue;
        // Normalized time is not wrapped for looping clips, so an exit time of 2 waits for two
        // full passes when playing forwards from 0.
        if (t.exitTime && normalized_ < *t.exitTime) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const AnimatorCondition& c) { return Holds(c); }))
            continue;
        state_ = t.to;
        normalized_ = 0;
        return;
    }
}

void Animator::OnStart() {
    Sync();
    Show();
}

void Animator::OnLateUpdate() {
    const AnimatorState* s = Current();
    if (!s || !s->clip) return;
    // Both speeds scale this step, and it drives root motion as well, so a state played twice as
    // fast also moves twice as fast.
    const float dt = GameObject().GetEngine().DeltaTime() * speed * s->speed;
    float length = s->clip->Length();
    // A clip of 0.5 seconds with a step of 0.1 advances by 0.2. A clip without length would divide
    // by zero, so its time stands still, though transitions are still tried.
    if (length > 0) normalized_ += dt / length;
    if (applyRootMotion && (s->rootMotion.x != 0 || s->rootMotion.y != 0)) {
        // Horizontal motion follows the way the object faces: with a root motion of 2, a step of
        // 0.1 and a negative x scale it moves by -0.2 in world space. Vertical motion is not
        // mirrored.
        const float facing = Transform().LossyScale().x < 0 ? -1.0f : 1.0f;
        Transform().Translate({s->rootMotion.x * facing * dt, s->rootMotion.y * dt, 0}, Space::World);
    }
    // Comes after root motion, so this step's movement belongs to the state that was playing. The
    // pointer s may describe the old state from here on; Show fetches the current one again.
    TakeTransition();
    Show();
}

void Animator::Show() {
    const AnimatorState* s = Current();
    if (!s || !s->clip || s->clip->frames.empty()) return;
    const SpriteClip& clip = *s->clip;
    int n = static_cast<int>(clip.frames.size());
    int f = static_cast<int>(std::floor(normalized_ * static_cast<float>(n)));
    // With four frames, a time of 1.3 gives index 5, which a looping clip wraps to 1 and any other
    // holds at 3. A time of -0.1 gives -1; adding n before the second remainder makes that 3
    // instead of a negative index.
    f = clip.loop ? ((f % n) + n) % n : std::clamp(f, 0, n - 1);
    int frame = clip.frames[static_cast<size_t>(f)];
    if (frame == shown_) return;
    if (SpriteRenderer* r = TargetOf(*this)) {
        r->sprite = Sprite(s->atlas, frame);
        // Recorded only once a renderer was found, so an animator without one tries again at the
        // next call.
        shown_ = frame;
    }
}

} // namespace Host
