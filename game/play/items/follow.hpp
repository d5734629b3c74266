#pragma once
#include <cstdint>

#include "game/play/foundation/game_base.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

// A small companion that trails the hero for a while after an item, then flies off up and to
// the right and goes back to its pool. It is only seen: the hero times the item's effect.
class Follow : public GameBase {
public:
    static constexpr float kFollowSeconds = 10;
    static constexpr float kFlyOffSeconds = 3;
    static constexpr Host::Vector3 kOffset{-1, 1, 0};   // from the target
    static constexpr Host::Vector3 kFlyOff{20, 10, 0};  // from where it is when it leaves

    float speed = 5;
    bool IsFollow = false;
    Host::Ref<Host::Transform> target;

    void SetTarget(Host::Transform* target);
    // Flying off: the follow step rests so the move can run its course.
    bool IsFlyingOff() const { return flyingOff_; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void FlyOff();

    bool flyingOff_ = false;
    // Counts spawns, so that a timed call of an earlier spawn leaves a reused follower alone.
    uint32_t spawn_ = 0;
};
