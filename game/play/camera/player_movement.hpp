#pragma once
#include "host/core/component.hpp"
#include "host/core/math.hpp"

namespace CameraPath {

// A demo mover for trying the path camera without the game's character: the horizontal axis
// walks it, the jump button jumps it, and gravity brings it back down onto the floor it started
// on (the height of its object at start). Steering and jumping work only on the floor; in the
// air it keeps the way it left with.
class PlayerMovement : public Host::Component {
public:
    float speed = 6;
    float jumpSpeed = 8;
    float gravity = 20;
    Host::Vector3 moveDirection; // units per second

    bool IsGrounded() const { return grounded_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float floorY_ = 0;
    bool grounded_ = true;
};

} // namespace CameraPath
