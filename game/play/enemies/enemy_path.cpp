/*
 * Waits startTime after waking, then hands the object to a tween along its drawn path. Death stops
 * the tween and lets physics take over.
 */
#include "game/play/enemies/enemy_path.hpp"

#include "host/core/log.hpp"
#include "host/core/registry.hpp"

void EnemyPath::OnCreate() {
    EnemyBase::OnCreate();
    path = GetComponent<Host::TweenPath>();
}

void EnemyPath::Movement() {
    // scheduled_ is never cleared, so waking again cannot start a second tween. A refusal for a
    // zero timeRun leaves it unset, and a later wake can still succeed.
    if (scheduled_ || tween.IsActive() || timeRun <= 0) return;
    scheduled_ = true;
    Invoke(startTime, [this] { StartPath(); });
}

void EnemyPath::StartPath() {
    if (IsDeath) return;
    Host::TweenPath* drawn = path.Get();
    if (!drawn) {
        Host::Log::Warning("EnemyPath: " + GameObject().Name() + " has no path");
        return;
    }
    tween = Host::Tween::Path(Transform(), drawn->points, timeRun, true, kPathResolution);
    switch (loopType) {
    case EnemyPathLoopEnum::None: tween.Loops(1, Host::LoopType::None); break;
    case EnemyPathLoopEnum::Restart: tween.Loops(-1, Host::LoopType::Restart); break;
    case EnemyPathLoopEnum::yoyo: tween.Loops(-1, Host::LoopType::Yoyo); break;
    }
}

void EnemyPath::Death() {
    if (IsDeath) return;
    IsDeath = true;
    // Paused before the drop, since a running tween would keep placing the object on its path.
    tween.Pause();
    DropEnemy();
}

HOST_REGISTER(EnemyPath, "EnemyPath", HOST_FIELD(EAnim), HOST_FIELD(score), HOST_FIELD(HP), HOST_FIELD(startTime),
              HOST_FIELD(timeRun), HOST_FIELD(loopType));
