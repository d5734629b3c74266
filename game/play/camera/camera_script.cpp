/*
 * Moves the camera after its target and sets the zoom from the camera's depth. OnCreate finds the
 * target and its character; after that the late pass or the fixed step, whichever updateTime
 * names, runs Step. Step turns the target's speed into a look-ahead, builds a desired position
 * from the path curves or a fixed offset, eases toward it and then derives the orthographic size.
 * SetPathIndex changes the curves in use, and IsStop ends all movement by Step while the placing
 * methods still work.
 */
#include "game/play/camera/camera_script.hpp"

#include "framework/core/character.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/render/camera.hpp"

namespace CameraPath {

HOST_STRUCT(MovementSetup, HOST_FIELD(xOffset), HOST_FIELD(xLerp), HOST_FIELD(maxOffsetDistance), HOST_FIELD(followSpeed),
            HOST_FIELD(followMode), HOST_FIELD(fixedOffset));
HOST_STRUCT(OrthographicOptions, HOST_FIELD(sizeOffset), HOST_FIELD(invertValues));
HOST_STRUCT(DebugRaycast, HOST_FIELD(drawRay), HOST_FIELD(rayColor), HOST_FIELD(rayDistance));

HOST_REGISTER(CameraScript, "CameraPath::CameraScript", HOST_FIELD(target), HOST_FIELD(updateTime), HOST_FIELD(movementSetup),
              HOST_FIELD(orthographicOptions), HOST_FIELD(debugRaycast), HOST_FIELD(yCurve), HOST_FIELD(zCurve),
              HOST_FIELD(rotationCurve), HOST_FIELD(actualPathIndex), HOST_FIELD(IsFixedX));

void CameraScript::OnCreate() {
    SingletonGame<CameraScript>::OnCreate();
    if (!target) {
        if (Host::GameObject* player = GameObject().GetEngine().FindWithTag(Tags::Player)) {
            target = &player->Transform();
        } else {
            Host::Log::Warning("You need to have an object tagged as Player or set the target manually, script deactived");
            Enabled(false);
            return;
        }
    }
    // Looked up once and kept, so a target assigned later still takes its look-ahead from this
    // character.
    velocitySource_ = target->GameObject().GetComponentInParent<Kinetra::Character>();
    if (!velocitySource_)
        Host::Log::Warning("No CharacterController found in the target object, camera won't be able to look forward the target moving direction");
}

void CameraScript::OnLateUpdate() {
    if (updateTime == UpdateTime::LateUpdate) Step(GameObject().GetEngine().DeltaTime());
}

void CameraScript::OnFixedUpdate() {
    if (updateTime == UpdateTime::FixedUpdate) Step(GameObject().GetEngine().FixedDeltaTime());
}

// All three lists need a non-empty curve at the index, because Step evaluates each of them there.
bool CameraScript::HasPath(int index) const {
    auto has = [index](const std::vector<Host::AnimationCurve>& curves) {
        return index >= 0 && index < static_cast<int>(curves.size()) && curves[static_cast<size_t>(index)].Length() > 0;
    };
    return has(yCurve) && has(zCurve) && has(rotationCurve);
}

void CameraScript::Step(float dt) {
    if (IsStop || !target) return;
    Host::Transform& self = Transform();
    Host::Vector3 targetPos = target->Position();

    if (velocitySource_) {
        // A target moving at 4 units per second asks for 4 * 2 = 8 by default. At 60 frames per
        // second the offset closes 0.5 / 60 of the gap per step, and the clamp below holds it at
        // 2.5.
        float wanted = velocitySource_->Velocity().x * movementSetup.xOffset;
        actualXOffset = Host::Mathf::Lerp(actualXOffset, wanted, movementSetup.xLerp * dt);
        actualXOffset = Host::Mathf::Clamp(actualXOffset, -movementSetup.maxOffsetDistance, movementSetup.maxOffsetDistance);
    }

    if (movementSetup.followMode == FollowMode::Path) {
        // A level without curves for this path leaves the camera where it is.
        if (!HasPath(actualPathIndex)) return;
        size_t path = static_cast<size_t>(actualPathIndex);
        desiredPosition = {targetPos.x + actualXOffset, yCurve[path].Evaluate(targetPos.x), zCurve[path].Evaluate(targetPos.x)};
        desiredRotation.x = rotationCurve[path].Evaluate(targetPos.x);
    } else {
        desiredPosition = targetPos + Host::Vector3{actualXOffset, 0, 0} + movementSetup.fixedOffset;
    }

    Host::Vector3 pos = self.Position();
    // With IsFixedX set and the target level with or left of the camera, the whole move is
    // skipped, so height and depth hold as well as x.
    if (!IsFixedX || targetPos.x > pos.x) {
        // The clamp keeps a long frame from overshooting: at followSpeed 2.5 the factor reaches 1
        // at 0.4 s.
        pos = Host::Vector3::Lerp(pos, desiredPosition, Host::Mathf::Clamp01(movementSetup.followSpeed * dt));
        self.Position(pos);
    }

    if (auto* camera = GetComponent<Host::Camera>()) {
        // Inverting turns the sign of the offset too: depth -10 with sizeOffset 2 gives a size of
        // 8, not 12.
        float size = pos.z + orthographicOptions.sizeOffset;
        camera->orthographicSize = orthographicOptions.invertValues ? -size : size;
    }
}

void CameraScript::SetCamera(Host::Vector3 start) { Transform().Position({start.x, start.y, -10}); }

void CameraScript::SetCameraPositionX(float x) {
    Host::Vector3 p = Transform().Position();
    Transform().Position({x, p.y, p.z});
}

void CameraScript::SetPathIndex(int index) {
    actualPathIndex = index;
    if (!target) return;
    Host::Vector3 hero = target->Position();
    Transform().Position({hero.x - 1, hero.y, -10});
}

CameraScript* CameraScript::Main() {
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) return nullptr;
    // A tagged camera without this script falls through to the search of the whole scene.
    if (Host::GameObject* camera = engine->FindWithTag("MainCamera"))
        if (auto* script = camera->GetComponent<CameraScript>()) return script;
    return engine->FindObjectOfType<CameraScript>();
}

} // namespace CameraPath
