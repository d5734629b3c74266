/*
 * Builds a few lines of status text once per update and draws them in the overlay pass. OnStart
 * settles the target, OnUpdate reads the target and camera into text_, and OnOverlay only draws
 * that buffer, so it shows the state as of the last update.
 */
#include "game/play/camera/scene_info.hpp"

#include <cstdio>

#include "game/play/camera/camera_script.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/input/input.hpp"
#include "host/render/camera.hpp"
#include "host/ui/overlay.hpp"

namespace CameraPath {

HOST_REGISTER(SceneInfo, "CameraPath::SceneInfo", HOST_FIELD(target), HOST_FIELD(orthographic));

void SceneInfo::OnStart() {
    // A target set beforehand wins over the camera script's. With neither, the target stays unset
    // and its position prints as zeros.
    if (target) return;
    if (CameraScript* camera = CameraScript::Main()) target = camera->target;
}

void SceneInfo::OnUpdate() {
    if (GameObject().GetEngine().Service<Host::Input>().GetKeyDown(Host::KeyCode::P))
        orthographic = !orthographic;
    const Host::Vector3 t = target ? target->Position() : Host::Vector3{};
    Host::Vector3 c, r;
    if (const Host::Camera* camera = Host::Camera::Main()) {
        c = camera->Transform().Position();
        r.z = camera->Transform().Rotation();
        // The path's tilt is kept on the script, not on the transform.
        if (const CameraScript* script = camera->GetComponent<CameraScript>())
            r.x = script->desiredRotation.x;
    }
    // The size argument cuts overlong text to fit the buffer and keeps it terminated.
    std::snprintf(text_, sizeof text_,
                  "Target position: (%.2f, %.2f, %.2f)\nCamera position: (%.2f, %.2f, %.2f)\n"
                  "Camera rotation: (%.1f, %.1f, %.1f)\nProjection: %s (Press P to change)",
                  t.x, t.y, t.z, c.x, c.y, c.z, r.x, r.y, r.z, orthographic ? "Orthographic" : "Perspective");
}

void SceneInfo::OnOverlay() {
    const float width = static_cast<float>(Host::Screen::Width());
    // Sizes follow the screen height: at 1000 pixels a line is 30, so the label starts at (30, 30)
    // and is 150 tall.
    const float line = static_cast<float>(Host::Screen::Height()) * 3 / 100;
    Host::Overlay::Label({line, line, width - 2 * line, line * 5}, text_, static_cast<int>(line));
}

} // namespace CameraPath
