/*
 * Eases a pooled companion towards a spot beside its target, then after ten seconds tweens it away
 * and despawns it. SetTarget has to follow a spawn, since it starts the timer that ends the
 * follow. OnEnable raises spawn_, and both delayed callbacks compare it with the value they
 * captured.
 */
#include "game/play/items/follow.hpp"

#include <algorithm>

#include "game/play/util/pool_utils.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/tween/tween.hpp"

void Follow::OnEnable() {
    ++spawn_;
    flyingOff_ = false;
}

void Follow::SetTarget(Host::Transform* to) {
    target = to;
    IsFollow = true;
    const uint32_t spawn = spawn_;
    Invoke(kFollowSeconds, [this, spawn] {
        if (spawn == spawn_ && !GameObject().IsDestroying() && GameObject().ActiveInHierarchy()) FlyOff();
    });
}

void Follow::FlyOff() {
    flyingOff_ = true;
    Host::Transform& self = Transform();
    const uint32_t spawn = spawn_;
    Host::Tween::Move(self, self.Position() + kFlyOff, kFlyOffSeconds).OnComplete([this, spawn] {
        if (spawn == spawn_) Pelmora::PoolUtils::Despawn(Transform());
    });
}

void Follow::OnUpdate() {
    if (!IsFollow || flyingOff_) return;
    const Host::Transform* to = target.Get();
    if (!to) return;
    Host::Vector3 goal = to->Position() + kOffset;
    goal.z = 0;
    // At speed 5 a 0.02 s frame gives 0.1, a tenth of the remaining gap; frames of 0.2 s or longer
    // give 1 and land on the goal without overshooting.
    const float t = std::clamp(speed * GameObject().GetEngine().DeltaTime(), 0.0f, 1.0f);
    Transform().Position(Host::Vector3::Lerp(Transform().Position(), goal, t));
}

HOST_REGISTER(Follow, "Follow", HOST_FIELD(speed), HOST_FIELD(IsFollow), HOST_FIELD(target));
