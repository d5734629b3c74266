#include "game/play/camera/camera_script.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/character.hpp"
#include "game/play/enemies/enemy_base.hpp"
#include "game/play/hazards/inaminate_object_base.hpp"
#include "game/play/items/item_fruit.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/core/registry.hpp"
#include "host/render/camera.hpp"

namespace CameraPath {

HOST_STRUCT(MovementSetup, HOST_FIELD(xOffset), HOST_FIELD(xLerp), HOST_FIELD(maxOffsetDistance), HOST_FIELD(followSpeed),
            HOST_FIELD(followMode), HOST_FIELD(fixedOffset));
HOST_STRUCT(OrthographicOptions, HOST_FIELD(sizeOffset), HOST_FIELD(invertValues));
HOST_STRUCT(DebugRaycast, HOST_FIELD(drawRay), HOST_FIELD(rayColor), HOST_FIELD(rayDistance));
HOST_STRUCT(PathOption, HOST_FIELD(playerSide), HOST_FIELD(pathIndex));

HOST_REGISTER(CameraScript, "CameraPath::CameraScript", HOST_FIELD(target), HOST_FIELD(updateTime), HOST_FIELD(movementSetup),
              HOST_FIELD(orthographicOptions), HOST_FIELD(debugRaycast), HOST_FIELD(yCurve), HOST_FIELD(zCurve),
              HOST_FIELD(rotationCurve), HOST_FIELD(actualPathIndex), HOST_FIELD(IsFixedX));
HOST_REGISTER(EditorSetup, "CameraPath::EditorSetup", HOST_FIELD(cameraScript), HOST_FIELD(pathIndex),
              HOST_FIELD(updateAnimatorCurves), HOST_FIELD(lineColor), HOST_FIELD(updateActualPathPosition),
              HOST_FIELD(actualPathPosition), HOST_FIELD(lastFramePosition));
HOST_REGISTER(TriggerChangePath, "CameraPath::TriggerChangePath", HOST_FIELD(otherTag), HOST_FIELD(whenCall),
              HOST_FIELD(pathOptions));
HOST_REGISTER(CameraEnemyAndBoulderAction, "CameraPath::CameraEnemyAndBoulderAction");
HOST_REGISTER(CameraFruitAction, "CameraPath::CameraFruitAction", HOST_FIELD(col), HOST_FIELD(ratio));

// ---- CameraScript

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
    if (!IsFixedX || targetPos.x > pos.x) {
        pos = Host::Vector3::Lerp(pos, desiredPosition, Host::Mathf::Clamp01(movementSetup.followSpeed * dt));
        self.Position(pos);
    }

    if (auto* camera = GetComponent<Host::Camera>()) {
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
    if (Host::GameObject* camera = engine->FindWithTag("MainCamera"))
        if (auto* script = camera->GetComponent<CameraScript>()) return script;
    return engine->FindObjectOfType<CameraScript>();
}

// ---- EditorSetup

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
    for (int i = 1; i < self.ChildCount(); ++i) {
        Host::Transform* before = self.GetChild(i - 1);
        Host::Transform* point = self.GetChild(i);
        if (point->Position().x < before->Position().x) point->SetSiblingIndex(i - 1);
    }

    if (!updateAnimatorCurves || pathIndex < 0) return;
    CameraScript& camera = *cameraScript;
    size_t path = static_cast<size_t>(pathIndex);
    // Several setups fill one camera, one path each: keep the curves of the other paths.
    for (auto* curves : {&camera.yCurve, &camera.zCurve, &camera.rotationCurve}) {
        if (curves->size() < path + 1) curves->resize(path + 1);
        (*curves)[path] = Host::AnimationCurve{};
    }
    Host::AnimationCurve& y = camera.yCurve[path];
    Host::AnimationCurve& z = camera.zCurve[path];
    Host::AnimationCurve& tilt = camera.rotationCurve[path];
    for (Host::Transform* point : self.Children()) {
        Host::Vector3 p = point->Position();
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

// ---- Trigger areas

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

void CameraEnemyAndBoulderAction::OnTriggerEnter2D(Host::Collider2D& other) {
    Host::GameObject& obj = other.GameObject();
    if (auto* boulder = obj.GetComponent<InaminateBoulder>()) {
        boulder->Movement();
    } else if (auto* enemy = obj.GetComponent<EnemyBase>()) {
        enemy->Movement();
    }
}

void CameraFruitAction::OnStart() {
    ratio = static_cast<float>(Host::Screen::Width()) / static_cast<float>(Host::Screen::Height());
    if (col) col->LocalPosition({-5 * ratio, 0, 0});
}

void CameraFruitAction::OnTriggerEnter2D(Host::Collider2D& other) {
    if (auto* fruit = other.GameObject().GetComponent<ItemFruit>()) fruit->Show();
}

} // namespace CameraPath

// ---- CameraController

HOST_REGISTER(CameraController, "CameraController", HOST_FIELD(target), HOST_FIELD(trackingSpeed));

void CameraController::OnStart() {
    if (target) return;
    if (Host::GameObject* character = GameObject().GetEngine().Find("Character")) target = &character->Transform();
}

void CameraController::OnUpdate() {
    if (!target) return;
    Host::Vector3 t = target->Position();
    float k = trackingSpeed * 3 * GameObject().GetEngine().DeltaTime();
    Transform().Position(Host::Vector3::Lerp(Transform().Position(), {t.x + 1, t.y, -15}, Host::Mathf::Clamp01(k)));
}
