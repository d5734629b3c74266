/*
 * Moves an object by hand, without a physics body: velocity is kept between frames, pulled down by
 * gravity and stopped at the starting height. Input replaces the velocity only while grounded_
 * holds from the previous frame.
 */
#include "game/play/camera/player_movement.hpp"

#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/input/input.hpp"

namespace CameraPath {

HOST_REGISTER(PlayerMovement, "CameraPath::PlayerMovement", HOST_FIELD(speed), HOST_FIELD(jumpSpeed),
              HOST_FIELD(gravity));

void PlayerMovement::OnStart() {
    floorY_ = Transform().Position().y;
}

void PlayerMovement::OnUpdate() {
    Host::Engine& engine = GameObject().GetEngine();
    const float dt = engine.DeltaTime();
    if (grounded_) {
        const Host::Input& input = engine.Service<Host::Input>();
        moveDirection = {input.GetAxis("Horizontal") * speed, 0, 0};
        if (input.GetButton("Jump")) moveDirection.y = jumpSpeed;
    }
    // With the default speeds a jump tops out after about 0.4 s (8 / 20), roughly 1.6 units up.
    moveDirection.y -= gravity * dt;
    Host::Vector3 p = Transform().Position() + moveDirection * dt;
    grounded_ = p.y <= floorY_;
    if (grounded_) {
        p.y = floorY_;
        moveDirection.y = 0;
    }
    Transform().Position(p);
}

} // namespace CameraPath
