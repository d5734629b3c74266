/*
 * Eases the camera each frame toward a point 1 unit right of the target, at depth -15.
 */
#include "game/play/camera/camera_controller.hpp"

#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(CameraController, "CameraController", HOST_FIELD(target), HOST_FIELD(trackingSpeed));

void CameraController::OnStart() {
    if (target) return;
    if (Host::GameObject* character = GameObject().GetEngine().Find("Character")) target = &character->Transform();
}

void CameraController::OnUpdate() {
    if (!target) return;
    Host::Vector3 t = target->Position();
    // At the default speed and 60 frames per second this is 2 * 3 / 60 = 0.1, a tenth of the gap
    // per frame.
    float k = trackingSpeed * 3 * GameObject().GetEngine().DeltaTime();
    Transform().Position(Host::Vector3::Lerp(Transform().Position(), {t.x + 1, t.y, -15}, Host::Mathf::Clamp01(k)));
}
