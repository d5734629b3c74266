#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"
#include "host/render/named_enum.hpp"
#include "host/tween/catmull_rom_path.hpp"
#include "host/tween/ease.hpp"

namespace Host {

enum class LoopType { None, Restart, Yoyo };
HOST_ENUM_NAMES(LoopType, {"none", LoopType::None}, {"restart", LoopType::Restart}, {"yoyo", LoopType::Yoyo});

// Carries and steps the tweens of one object. Added by Tween when needed; it steps before the
// framework character (see the execution order table).
class TweenRunner final : public Component {
public:
    int Count() const;
    struct Entry; // one tween (internal)
    std::vector<Entry>& Entries();

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend class Tween;
    std::vector<Entry> entries_;
};

// A running world tween of an object's position, on scaled time: it stops while the time
// scale is 0 or its object is inactive, and it dies with its object. The handle is weak: it
// reads as inactive once the tween completed or was killed. A tween advances first in the frame
// after the one it was made in.
class Tween {
public:
    Tween() = default;

    // Moves the world position from where it is now to `to` in `seconds`.
    static Tween Move(Transform& target, Vector3 to, float seconds);
    // Moves only the world x (or y); the other coordinates stay free for others to change.
    static Tween MoveX(Transform& target, float x, float seconds);
    static Tween MoveY(Transform& target, float y, float seconds);
    // Follows a Catmull-Rom curve from the current position through `points` (offsets from that
    // position when `relative`, else world points) in `seconds` per pass, at an even speed
    // measured with `resolution` steps per segment.
    static Tween Path(Transform& target, const std::vector<Vector3>& points, float seconds, bool relative = true,
                      int resolution = 10);
    // Kills every tween of the object; returns how many.
    static int KillAll(Transform& target);

    // `count` passes in all (-1: forever). Restart jumps back to the start for each pass;
    // yoyo runs back and forth. LoopType::None makes one pass.
    Tween& Loops(int count, LoopType type);
    Tween& SetEase(Ease ease);
    // Runs once when the last pass ends (never for a tween that loops forever, nor when killed).
    Tween& OnComplete(std::function<void()> action);

    void Pause();
    void Resume();
    // Stops the tween where it is; the completion action does not run.
    void Kill();

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played so far, over all passes.
    float Elapsed() const;

private:
    friend class TweenRunner;
    Tween(TweenRunner* runner, uint64_t id);
    TweenRunner::Entry* Find() const;
    Ref<TweenRunner> runner_;
    uint64_t id_ = 0;
};

// A path set in the editor: `points` (offsets from the object's start when `relative`) that a
// tween follows in `duration` seconds per pass. Other components read `points`, or Play it.
class TweenPath final : public Component {
public:
    std::vector<Vector3> points;
    float duration = 1;
    LoopType loopType = LoopType::None;
    int loops = -1; // passes for restart and yoyo; -1 forever
    Ease ease = Ease::Linear;
    bool relative = true;
    bool playOnStart = false;

    // Starts the path from where the object stands, replacing a path started before.
    Tween Play();
    Tween Current() const { return current_; }

protected:
    void OnStart() override;

private:
    Tween current_;
};

} // namespace Host
