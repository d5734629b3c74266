#pragma once
#include <cstdint>

#include "game/play/enemies/enemy_base.hpp"

// A frog: hops once in place when it appears, then, once woken, hops left, rests on the
// ground `timeInGround` seconds and hops again, moving only while in the air.
class EnemyBrogg : public EnemyBase {
public:
    static constexpr int kGroundRays = 4;
    static constexpr float kGroundRayLength = 0.1f;

    float speed = 0;
    float timeInGround = 2;
    float jumpHeight = 5; // the upward speed of a hop
    uint32_t mask = 0;    // layers of the ground
    bool IsJumpComplete = false;
    bool IsIdle = false;
    bool IsGround = false;
    bool IsMove = false;

    void Movement() override { IsMove = true; }
    void Death() override;

protected:
    void OnUpdate() override;

private:
    void Hop();
};
