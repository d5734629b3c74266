#pragma once
#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/routine.hpp"
#include "host/core/transform.hpp"

// A decoration that spins: every 1/60 s of game time its z angle drops by `speed` degrees.
class Rotate : public Host::Component {
public:
    static constexpr float kTick = 1.0f / 60;

    float speed = 0; // degrees per tick
    Host::Transform* trans = nullptr;
    Host::Vector3 rotation; // Euler angles of the local rotation (only z turns in 2D)

protected:
    void OnStart() override;
    void OnEnable() override;
    // A disabled spinner stops, so enabling it again never runs two spins.
    void OnDisable() override;

private:
    Host::Routine Spin();
};
