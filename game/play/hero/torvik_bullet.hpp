#pragma once
#include "game/play/foundation/game_base.hpp"
#include "host/core/math.hpp"

namespace Host {
class Collider2D;
}

// The hero's thrown weapons: pooled objects with a rigid body and a trigger collider, tagged
// "BulletPlayer". They fly in an arc, spinning, and are given back after 4 s at the latest.
class TorvikBullet : public GameBase {
public:
    static constexpr float kLifeSeconds = 4;
    static constexpr float kForceX = 220, kForceY = 80;
    static constexpr float kVelocityY = 1.5f;
    static constexpr float kTorque = -360;

    // Launches the bullet to the right when `scale` > 0, else to the left; the launch force
    // acts at `origin` (the hero), which sets it spinning.
    void Move(float scale, Host::Vector3 origin);

protected:
    virtual float SpeedX() const = 0;
    // A hazard or level geometry was touched; the bullet is given back afterwards.
    virtual void HitInaminate(Host::GameObject& other) = 0;
    void OnTriggerEnter2D(Host::Collider2D& other) override;

private:
    void GiveBack();
};

// Bounces off hazards and level geometry.
class TorvikBulletStone : public TorvikBullet {
protected:
    float SpeedX() const override { return 5; }
    void HitInaminate(Host::GameObject&) override {}
};

// Destroys every hazard but a fire, for its score.
class TorvikBulletFireBall : public TorvikBullet {
protected:
    float SpeedX() const override { return 6; }
    void HitInaminate(Host::GameObject& other) override;
};
