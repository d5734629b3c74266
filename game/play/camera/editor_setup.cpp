/*
 * Turns the child points of this object into the height, depth and tilt curves of one camera path.
 * AddCurves finds the camera script, nudges the points toward left-to-right order, rebuilds the
 * three curves at pathIndex and makes them linear. The result is stored on the camera script, so
 * it outlasts this object, which destroys itself at start; the curves have to be filled before
 * then.
 */
#include "game/play/camera/editor_setup.hpp"

#include <algorithm>
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace CameraPath {

HOST_REGISTER(EditorSetup, "CameraPath::EditorSetup", HOST_FIELD(cameraScript), HOST_FIELD(pathIndex),
              HOST_FIELD(updateAnimatorCurves), HOST_FIELD(lineColor), HOST_FIELD(updateActualPathPosition),
              HOST_FIELD(actualPathPosition), HOST_FIELD(lastFramePosition));

// Gives each key the slopes of its neighbouring segments, with 0 at the outer ends. Keys (0, 0),
// (2, 4), (4, 4) have slopes 2 and 0, so the middle key gets 2 in and 0 out. Two keys at the same
// time count as slope 0 rather than dividing by zero.
void EditorSetup::SetCurveLinear(Host::AnimationCurve& curve) {
    std::vector<Host::Keyframe>& keys = curve.keys;
    auto slope = [&keys](size_t a, size_t b) {
        float dt = keys[b].time - keys[a].time;
        return dt != 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].inTangent = i == 0 ? 0 : slope(i - 1, i);
        keys[i].outTangent = i + 1 == keys.size() ? 0 : slope(i, i + 1);
    }
}

namespace {

bool HasKeyAt(const Host::AnimationCurve& curve, float time) {
    return std::any_of(curve.keys.begin(), curve.keys.end(), [time](const Host::Keyframe& k) { return k.time == time; });
}

} // namespace

void EditorSetup::AddCurves() {
    if (!cameraScript) {
        if (Host::GameObject* camera = GameObject().GetEngine().FindWithTag("MainCamera"))
            cameraScript = camera->GetComponent<CameraScript>();
    }
    if (!cameraScript) {
        Host::Log::Warning(GameObject().Name() +
                           ": You need to set an object with the camera script or put the script in a object tagged as MainCamera");
        return;
    }

    // One pass that nudges a point standing left of its predecessor one place earlier.
    Host::Transform& self = Transform();
    // Points at x 3, 2, 1 become 2, 1, 3 after one call and 1, 2, 3 after a second.
    for (int i = 1; i < self.ChildCount(); ++i) {
        Host::Transform* before = self.GetChild(i - 1);
        Host::Transform* point = self.GetChild(i);
        if (point->Position().x < before->Position().x) point->SetSiblingIndex(i - 1);
    }

    // The reordering above happens even when the curves are not to be updated. A negative index
    // must stop here, before the cast makes it a huge size.
    if (!updateAnimatorCurves || pathIndex < 0) return;
    CameraScript& camera = *cameraScript;
    size_t path = static_cast<size_t>(pathIndex);
    // Several setups fill one camera, one path each: keep the curves of the other paths.
    for (auto* curves : {&camera.yCurve, &camera.zCurve, &camera.rotationCurve}) {
        // Only ever grows the list: path 2 on an empty one adds empty curves for 0 and 1, which
        // CameraScript treats as having no path.
        if (curves->size() < path + 1) curves->resize(path + 1);
        (*curves)[path] = Host::AnimationCurve{};
    }
    Host::AnimationCurve& y = camera.yCurve[path];
    Host::AnimationCurve& z = camera.zCurve[path];
    Host::AnimationCurve& tilt = camera.rotationCurve[path];
    for (Host::Transform* point : self.Children()) {
        Host::Vector3 p = point->Position();
        // The first point at a given x wins. Checking y is enough, since the three curves were
        // cleared together and gain their keys together.
        if (HasKeyAt(y, p.x)) continue;
        y.AddKey({p.x, p.y, 0, 0});
        z.AddKey({p.x, p.z, 0, 0});
        // Transforms turn about z only, so a point carries no tilt of its own.
        tilt.AddKey({p.x, 0, 0, 0});
    }
    SetCurveLinear(y);
    SetCurveLinear(z);
    SetCurveLinear(tilt);
}

void EditorSetup::OnStart() { GameObject().GetEngine().Destroy(GameObject()); }

} // namespace CameraPath
