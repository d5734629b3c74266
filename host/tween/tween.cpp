/*
 * Moves objects over time. Starting a tween claims an entry in the runner on the target's object,
 * adding the runner when there is none; the runner's update then advances the live entries, turns
 * elapsed time into progress within a pass, eases it and writes the position. A handle holds only
 * a runner reference and an id and looks its entry up on each call, since entries move when the
 * vector grows and slots are reused. Ending a tween only marks its entry dead.
 */
#include "host/tween/tween.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Host {

HOST_REGISTER(TweenRunner, "Host::TweenRunner", HOST_ORDER(-500));
HOST_REGISTER(TweenPath, "Host::TweenPath", HOST_FIELD(points), HOST_FIELD(duration), HOST_FIELD(loopType),
              HOST_FIELD(loops), HOST_FIELD(ease), HOST_FIELD(relative), HOST_FIELD(playOnStart));

// State of one tween. MoveX and MoveY read a single axis of `from` and `to`; a path tween takes
// its positions from `path` and leaves `to` unused.
struct TweenRunner::Entry {
    enum class Kind { Move, MoveX, MoveY, Path } kind = Kind::Move;
    uint64_t id = 0;
    Vector3 from, to;
    CatmullRomPath path;
    float seconds = 1;
    int loops = 1;
    LoopType type = LoopType::None;
    Ease ease = Ease::Linear;
    double elapsed = 0;
    uint64_t madeInFrame = 0;
    bool paused = false;
    bool dead = false;
    std::function<void()> onComplete;
};

namespace {
// Ids start at 1, so the 0 of a blank entry or a default handle matches no started tween.
uint64_t NextTweenId() {
    static uint64_t next = 1;
    return next++;
}

// Progress of the current pass (0..1), and whether every pass has been played.
float PassProgress(const TweenRunner::Entry& e, bool& done) {
    // None plays one pass whatever `loops` says. With a negative count the elapsed test below
    // cannot finish the tween; only a duration of zero or less does.
    const int passes = e.type == LoopType::None ? 1 : e.loops;
    // An even number of yoyo passes ends where it began: 2 passes go 0 to 1 to 0, while 3 end at
    // 1.
    const bool yoyoEndsAtStart = e.type == LoopType::Yoyo && passes > 0 && passes % 2 == 0;
    // A duration of zero or less is done at once, which also keeps the divisions below away from
    // zero.
    done = e.seconds <= 0 || (passes > 0 && e.elapsed >= static_cast<double>(passes) * e.seconds);
    if (done) return yoyoEndsAtStart ? 0.0f : 1.0f;
    double pass = std::floor(e.elapsed / e.seconds);
    // With 2 seconds per pass and 3.5 elapsed, `pass` is 1 and p is 0.75; pass 1 is odd, so a yoyo
    // turns that into 0.25.
    float p = static_cast<float>((e.elapsed - pass * e.seconds) / e.seconds);
    if (e.type == LoopType::Yoyo && static_cast<int64_t>(pass) % 2 == 1) p = 1 - p;
    return p;
}

void ApplyTween(Transform& t, const TweenRunner::Entry& e, float p) {
    float k = Evaluate(e.ease, p);
    switch (e.kind) {
    case TweenRunner::Entry::Kind::Move:
        t.Position(Vector3::Lerp(e.from, e.to, k));
        break;
    case TweenRunner::Entry::Kind::MoveX: {
        // The position is read afresh each step, so y and z keep what others wrote to them in the
        // meantime.
        Vector3 pos = t.Position();
        pos.x = e.from.x + (e.to.x - e.from.x) * k;
        t.Position(pos);
        break;
    }
    case TweenRunner::Entry::Kind::MoveY: {
        Vector3 pos = t.Position();
        pos.y = e.from.y + (e.to.y - e.from.y) * k;
        t.Position(pos);
        break;
    }
    case TweenRunner::Entry::Kind::Path:
        t.Position(e.path.PointAt(k));
        break;
    }
}
} // namespace

// ---------------------------------------------------------------- runner

std::vector<TweenRunner::Entry>& TweenRunner::Entries() {
    return entries_;
}

int TweenRunner::Count() const {
    int n = 0;
    for (const auto& e : entries_)
        if (!e.dead) ++n;
    return n;
}

void TweenRunner::OnUpdate() {
    Engine& engine = GameObject().GetEngine();
    const float dt = engine.DeltaTime();
    const uint64_t frame = engine.FrameCount();
    // Goes by index and asks for the size each time, because a completion action may start a tween
    // and grow the vector under the loop.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.paused || e.madeInFrame == frame) continue;
        e.elapsed += dt;
        bool done = false;
        float p = PassProgress(e, done);
        ApplyTween(Transform(), e, p);
        if (!done) continue;
        // Marked dead before the action runs, so handles already read as inactive inside it, and a
        // tween it starts can take this very slot.
        e.dead = true;
        if (e.onComplete) {
            auto action = std::move(e.onComplete); // `e` may move if the action starts another tween
            Engine::Guard(this, "tween completion", action);
        }
    }
    // Finished entries stay, as slots for the next tweens.
}

// Like Kill, this runs no completion actions.
void TweenRunner::OnDestroy() {
    for (auto& e : entries_)
        e.dead = true;
}

// ---------------------------------------------------------------- handle

Tween::Tween(TweenRunner* runner, uint64_t id) : runner_(runner), id_(id) {}

// The pointer holds only until the vector grows, so callers use it at once and store the id
// instead. A handle to a finished tween cannot pick up the slot's next tenant, whose id differs.
TweenRunner::Entry* Tween::Find() const {
    TweenRunner* r = runner_.Get();
    if (!r || r->IsDestroying()) return nullptr;
    for (auto& e : r->Entries())
        if (e.id == id_ && !e.dead) return &e;
    return nullptr;
}

namespace {
// A fresh entry for a new tween of `target` in its object's runner: a finished tween's slot
// when there is one, so tweens started again and again reuse their storage. nullptr when the
// object is going.
TweenRunner::Entry* NewEntry(Transform& target, TweenRunner::Entry::Kind kind, TweenRunner*& runnerOut) {
    GameObject& obj = target.GameObject();
    if (obj.IsDestroying()) return nullptr;
    TweenRunner* runner = obj.GetComponent<TweenRunner>();
    if (!runner) runner = &obj.AddComponent<TweenRunner>();
    auto& entries = runner->Entries();
    auto slot = std::find_if(entries.begin(), entries.end(), [](const TweenRunner::Entry& e) { return e.dead; });
    TweenRunner::Entry& e = slot != entries.end() ? *slot : entries.emplace_back();
    CatmullRomPath path = std::move(e.path); // kept for its storage
    // Clears what the slot's last tween left behind: pause, loops, ease, elapsed time and the
    // unused action of a killed tween. The old path goes back in, but only a path tween reads it,
    // after Assign.
    e = TweenRunner::Entry{};
    e.path = std::move(path);
    e.kind = kind;
    e.id = NextTweenId();
    e.madeInFrame = obj.GetEngine().FrameCount();
    runnerOut = runner;
    return &e;
}

// Zero and negative durations pass; PassProgress finishes such a tween on its first step.
bool CheckSeconds(float seconds, const Transform& t) {
    if (std::isfinite(seconds)) return true;
    Log::Warning("Tween: a non-finite duration on '" + t.GameObject().Name() + "'; no tween started");
    return false;
}
} // namespace

Tween Tween::Move(Transform& target, Vector3 to, float seconds) {
    // A refusal returns an empty handle, on which the chained calls find no entry and do nothing.
    if (!CheckSeconds(seconds, target) || !Mathf::IsFinite(to)) return {};
    TweenRunner* runner = nullptr;
    TweenRunner::Entry* e = NewEntry(target, TweenRunner::Entry::Kind::Move, runner);
    if (!e) return {};
    e->from = target.Position();
    e->to = to;
    e->seconds = seconds;
    return Tween(runner, e->id);
}

Tween Tween::MoveX(Transform& target, float x, float seconds) {
    // Borrows Move for its checks and slot, then narrows the kind before any step has run. If Move
    // refused, Find gives nullptr and the empty handle is returned as it is.
    Vector3 to = target.Position();
    to.x = x;
    Tween t = Move(target, to, seconds);
    if (auto* e = t.Find()) e->kind = TweenRunner::Entry::Kind::MoveX;
    return t;
}

Tween Tween::MoveY(Transform& target, float y, float seconds) {
    Vector3 to = target.Position();
    to.y = y;
    Tween t = Move(target, to, seconds);
    if (auto* e = t.Find()) e->kind = TweenRunner::Entry::Kind::MoveY;
    return t;
}

Tween Tween::Path(Transform& target, const std::vector<Vector3>& points, float seconds, bool relative,
                  int resolution) {
    if (!CheckSeconds(seconds, target)) return {};
    // All points are checked before NewEntry, so a refused path claims no slot and adds no runner.
    for (const Vector3& p : points)
        if (!Mathf::IsFinite(p)) {
            Log::Warning("Tween: a non-finite path point on '" + target.GameObject().Name() +
                         "'; no tween started");
            return {};
        }
    TweenRunner* runner = nullptr;
    TweenRunner::Entry* e = NewEntry(target, TweenRunner::Entry::Kind::Path, runner);
    if (!e) return {};
    e->from = target.Position();
    e->path.Assign(e->from, points, relative, resolution);
    e->seconds = seconds;
    return Tween(runner, e->id);
}

// Looks for a runner without adding one, and leaves entries that are already dead out of the
// count.
int Tween::KillAll(Transform& target) {
    TweenRunner* r = target.GameObject().GetComponent<TweenRunner>();
    if (!r) return 0;
    int n = 0;
    for (auto& e : r->Entries())
        if (!e.dead) {
            e.dead = true;
            ++n;
        }
    return n;
}

Tween& Tween::Loops(int count, LoopType type) {
    if (auto* e = Find()) {
        e->type = type;
        // 0 becomes 1 and -5 becomes -1, so PassProgress gets either a positive count or endless.
        e->loops = count < 0 ? -1 : std::max(1, count);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* e = Find()) e->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* e = Find()) e->onComplete = std::move(action);
    return *this;
}

void Tween::Pause() {
    if (auto* e = Find()) e->paused = true;
}

void Tween::Resume() {
    if (auto* e = Find()) e->paused = false;
}

void Tween::Kill() {
    if (auto* e = Find()) e->dead = true;
}

bool Tween::IsActive() const {
    return Find() != nullptr;
}

bool Tween::IsPlaying() const {
    auto* e = Find();
    return e && !e->paused;
}

float Tween::Elapsed() const {
    auto* e = Find();
    return e ? static_cast<float>(e->elapsed) : 0;
}

// ---------------------------------------------------------------- editor path

Tween TweenPath::Play() {
    // The previous run is killed first, or two entries would write the same position every frame.
    // Other tweens of the object go on. If the new path is refused, `current_` ends up inactive.
    current_.Kill();
    current_ = Tween::Path(Transform(), points, duration, relative).Loops(loops, loopType).SetEase(ease);
    return current_;
}

void TweenPath::OnStart() {
    if (playOnStart) Play();
}

} // namespace Host
