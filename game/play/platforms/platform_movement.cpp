/*
 * Moves a platform in one of two ways: along a path after a delay, or by a single fall under
 * physics. OnStart and RunPath both wait startTime before calling StartMove, and they share a
 * serial number that tells whether a delayed call is still wanted.
 */
#include "game/play/platforms/platform_movement.hpp"

#include "host/core/log.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/core/registry.hpp"

void PlatformMovement::OnStart() {
    // The hero rides a platform as its child: the slot is there before he first lands.
    Transform().ReserveChildren(Transform().ChildCount() + 1);
    if (IsStart && !IsDrop) {
        const uint32_t serial = ++startSerial_;
        Invoke(startTime, [this, serial] {
            if (serial == startSerial_) StartMove();
        });
    }
}

void PlatformMovement::RunPath() {
    IsStopPath = false;
    const uint32_t serial = ++startSerial_;
    Invoke(startTime, [this, serial] {
        // A delayed call is outdated rather than removed: if the serial went from 1 to 2 during
        // the wait, the call that holds 1 does nothing.
        if (serial == startSerial_ && !IsStopPath) StartMove();
    });
}

void PlatformMovement::StopPath() { tween.Pause(); }

void PlatformMovement::KillStartTime() {
    IsStopPath = true;
    ++startSerial_;
}

void PlatformMovement::StartMove() {
    // Keeps a second start from laying another tween over the one that is active.
    if (tween.IsActive()) return;
    const Host::TweenPath* p = path.Get();
    if (!p || p->points.empty()) {
        Host::Log::Warning("PlatformMovement: " + GameObject().Name() + " has no path points");
        return;
    }
    tween = Host::Tween::Path(*trans, p->points, timeRun, true, kPathResolution);
    switch (loopType) {
    case PlatformPathLoopEnum::Restart:
        tween.Loops(-1, Host::LoopType::Restart);
        break;
    case PlatformPathLoopEnum::yoyo:
        tween.Loops(-1, Host::LoopType::Yoyo);
        break;
    case PlatformPathLoopEnum::None:
        break;
    }
}

void PlatformMovement::Drop() {
    if (!IsDrop || _isAction) return;
    _isAction = true;
    Host::Rigidbody2D* body = rigid.Get();
    // A platform without a body gets one at the moment it drops, and the Dynamic type then lets it
    // fall.
    if (!body) {
        body = &GameObject().AddComponent<Host::Rigidbody2D>();
        rigid = body;
    }
    body->BodyType(Host::RigidbodyType2D::Dynamic);
}

HOST_REGISTER(PlatformMovement, "PlatformMovement", HOST_FIELD(path), HOST_FIELD(startTime), HOST_FIELD(timeRun),
              HOST_FIELD(loopType), HOST_FIELD(IsStart), HOST_FIELD(IsDrop));
