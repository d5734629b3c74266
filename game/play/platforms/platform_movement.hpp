#pragma once
#include <cstdint>

#include "game/play/foundation/game_base.hpp"
#include "host/core/ref.hpp"
#include "host/render/named_enum.hpp"
#include "host/tween/tween.hpp"

enum class PlatformPathLoopEnum { None = 0, Restart = 1, yoyo = 2 };
namespace Host {
HOST_ENUM_NAMES(PlatformPathLoopEnum, {"None", PlatformPathLoopEnum::None},
                {"Restart", PlatformPathLoopEnum::Restart}, {"yoyo", PlatformPathLoopEnum::yoyo});
}

// A level platform that travels along an editor path or drops when stood on. The hero rides
// it by becoming its child.
class PlatformMovement : public GameBase {
public:
    static constexpr int kPathResolution = 10;

    Host::Ref<Host::TweenPath> path; // supplies the path points (offsets from the start)
    float startTime = 0;             // seconds before it sets off
    float timeRun = 1;               // seconds for one pass of the path
    PlatformPathLoopEnum loopType = PlatformPathLoopEnum::None;
    bool IsStart = false; // sets off by itself when the level starts
    bool IsDrop = false;  // a dropping platform (never sets off by itself)

    Host::Tween tween;       // the running path move
    bool IsStopPath = false; // a pending start is cancelled
    bool _isAction = false;  // the drop happened

    // Sets off after `startTime` seconds unless KillStartTime() comes first. Calling it again
    // restarts the wait.
    void RunPath();
    // Pauses the path move.
    void StopPath();
    // Cancels a start that RunPath() left pending.
    void KillStartTime();
    // Lets a dropping platform fall; the hero calls it every frame it stands on one and only
    // the first call acts.
    virtual void Drop();

protected:
    void OnStart() override;

private:
    // Starts the path move from where the platform stands; a move already under way goes on.
    void StartMove();
    // Each RunPath() or KillStartTime() outdates the starts asked for before it.
    uint32_t startSerial_ = 0;
};
