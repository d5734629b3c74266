/*
 * Turns a collider entering or leaving the trigger into a new path index on the main camera. Both
 * callbacks lead to Change, but whenCall lets just one of them through. Change filters by tag and
 * then compares the two objects' positions.
 */
#include "game/play/camera/trigger_change_path.hpp"

#include "game/play/camera/camera_script.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

namespace CameraPath {

HOST_STRUCT(PathOption, HOST_FIELD(playerSide), HOST_FIELD(pathIndex));

HOST_REGISTER(TriggerChangePath, "CameraPath::TriggerChangePath", HOST_FIELD(otherTag), HOST_FIELD(whenCall),
              HOST_FIELD(pathOptions));

void TriggerChangePath::OnTriggerEnter2D(Host::Collider2D& other) {
    if (whenCall == WhenCall::Enter) Change(other);
}

void TriggerChangePath::OnTriggerExit2D(Host::Collider2D& other) {
    if (whenCall == WhenCall::Exit) Change(other);
}

void TriggerChangePath::Change(Host::Collider2D& other) {
    if (!other.GameObject().CompareTag(otherTag)) return;
    CameraScript* camera = CameraScript::Main();
    if (!camera) return;
    Host::Vector3 at = other.Transform().Position();
    Host::Vector3 here = Transform().Position();
    // Order matters: for a collider at (3, 5) and a trigger at (0, 0), Right listed before Up
    // picks Right's path. The comparisons are strict, so equal coordinates match neither side, and
    // with no match the path stays as it was.
    for (const PathOption& option : pathOptions) {
        bool match = false;
        switch (option.playerSide) {
        case PlayerSide::Right: match = at.x > here.x; break;
        case PlayerSide::Left: match = at.x < here.x; break;
        case PlayerSide::Up: match = at.y > here.y; break;
        case PlayerSide::Down: match = at.y < here.y; break;
        }
        if (match) {
            camera->actualPathIndex = option.pathIndex;
            return;
        }
    }
}

} // namespace CameraPath
