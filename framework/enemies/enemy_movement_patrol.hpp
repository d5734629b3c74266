#pragma once
#include "framework/enemies/enemy_movement.hpp"

namespace Kinetra {

// Walks back and forth between two x limits set from the enemy's starting position. It does not
// look at geometry: the path is fixed.
class EnemyMovement_Patrol : public EnemyMovement {
public:
    static constexpr const char* Name = "Patrol";
    static constexpr const char* Description =
        "An enemy movement that patrols back and forth. It doesn't consider any geometry or collisions, it walks a "
        "fixed path.";
    static MovementInfo Info() { return {Name, Description}; }

    float rightOffset = 0;
    float leftOffset = 0;
    float speed = 0; // units/s; its sign is the starting direction
    bool bounceOnHit = false;

    Kinetra::AnimationState AnimationState() const override { return Kinetra::AnimationState::WALK; }
    int FacingDirection() const override { return speed > 0 ? 1 : (speed < 0 ? -1 : 0); }
    EnemyMovement* Init(Kinetra::Enemy* e) override;
    bool DoMove() override;
    void HitCharacter(Kinetra::Character* character, const DamageInfo& info) override;
    void SwitchDirection() override { speed = -speed; }

    float RightExtent() const { return rightExtent_; }
    float LeftExtent() const { return leftExtent_; }

protected:
    float rightExtent_ = 0, leftExtent_ = 0;
};

// Flies up and down between two y limits set from the enemy's starting position, in the states
// DEFAULT, PATROL and FLYING.
class EnemyMovement_FlyUpAndDown : public EnemyMovement {
public:
    static constexpr const char* Name = "Fly";
    static constexpr const char* Description =
        "An enemy movement that flies up and down. It doesn't consider any geometry or collisions, it flies a fixed "
        "path.";
    static MovementInfo Info() { return {Name, Description}; }

    float topOffset = 0;
    float bottomOffset = 0;
    float speed = 0; // positive starts upward

    Kinetra::AnimationState AnimationState() const override { return Kinetra::AnimationState::FLY; }
    int FacingDirection() const override { return speed > 0 ? 1 : (speed < 0 ? -1 : 0); }
    EnemyMovement* Init(Kinetra::Enemy* e) override;
    bool DoMove() override;

protected:
    float topExtent_ = 0, bottomExtent_ = 0;
};

} // namespace Kinetra
