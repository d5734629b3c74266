#pragma once
#include "game/play/enemies/enemy_base.hpp"
#include "host/core/ref.hpp"
#include "host/render/named_enum.hpp"
#include "host/tween/tween.hpp"

enum class EnemyPathLoopEnum { None = 0, Restart = 1, yoyo = 2 };
namespace Host {
HOST_ENUM_NAMES(EnemyPathLoopEnum, {"None", EnemyPathLoopEnum::None}, {"Restart", EnemyPathLoopEnum::Restart},
                {"yoyo", EnemyPathLoopEnum::yoyo});
}

// An enemy that flies along the path drawn on its own object once woken.
class EnemyPath : public EnemyBase {
public:
    static constexpr int kPathResolution = 10;

    float startTime = 0; // seconds from waking to the start of the move
    float timeRun = 0;   // seconds per pass; 0 never moves
    EnemyPathLoopEnum loopType = EnemyPathLoopEnum::None;
    Host::Ref<Host::TweenPath> path;
    Host::Tween tween;

    void Movement() override;
    void Death() override;
    void PlayPath() { tween.Resume(); }
    void StopPath() { tween.Pause(); }

protected:
    void OnCreate() override;

private:
    void StartPath();
    bool scheduled_ = false; // a move is started or on its way
};
