#pragma once
#include <string>
#include <vector>

#include "game/play/foundation/mono_base.hpp"
#include "game/play/foundation/singleton_game.hpp"
#include "host/core/curve.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

namespace Kinetra {
class Character;
}

namespace CameraPath {

// When the camera moves: in the late pass with the frame time, or in the fixed step.
enum class UpdateTime { LateUpdate = 0, FixedUpdate = 1 };
enum class FollowMode { Path = 0, FixedOffset = 1 };

struct MovementSetup {
    float xOffset = 2;           // look-ahead per unit of the target's x velocity
    float xLerp = 0.5f;
    float maxOffsetDistance = 2.5f;
    float followSpeed = 2.5f;
    FollowMode followMode = FollowMode::Path;
    Host::Vector3 fixedOffset{0, 0, -10};
};

struct OrthographicOptions {
    float sizeOffset = 0;
    bool invertValues = true; // a camera at z -10 shows a size of 10
};

// A line along the view direction for editing; play ignores it.
struct DebugRaycast {
    bool drawRay = true;
    Host::Color rayColor{0, 0, 1, 1};
    float rayDistance = 10;
};

// The play scene's camera that follows the hero along the level's path: for each x of the
// hero the curves of the path in use give the camera's height, depth (and so its zoom) and
// tilt. The curves are indexed by path; a path without curves holds the camera where it is.
class CameraScript : public Pelmora::SingletonGame<CameraScript> {
public:
    Host::Ref<Host::Transform> target; // the object tagged "Player" when unset
    UpdateTime updateTime = UpdateTime::LateUpdate;
    MovementSetup movementSetup;
    OrthographicOptions orthographicOptions;
    DebugRaycast debugRaycast;
    std::vector<Host::AnimationCurve> yCurve;
    std::vector<Host::AnimationCurve> zCurve;
    std::vector<Host::AnimationCurve> rotationCurve;
    int actualPathIndex = 0;
    Host::Vector3 desiredPosition;
    // Euler angles; x is the tilt the path gives. The 2D renderer draws no tilt, so it is
    // kept here rather than on the transform (which rotates about z only).
    Host::Vector3 desiredRotation;
    float actualXOffset = 0;
    bool IsFixedX = false; // never move back to the left
    bool IsStop = false;   // frozen for the rest of the level

    // Freezes the camera (at death and at the finish).
    void StopCamera() { IsStop = true; }
    // Places the camera at (start.x, start.y, -10).
    void SetCamera(Host::Vector3 start);
    void SetCameraPositionX(float x);
    // Switches path and jumps to 1 unit left of the hero at depth -10.
    void SetPathIndex(int index);

    // One camera step of `dt` seconds (what the late pass or the fixed step runs).
    void Step(float dt);

    // The script on the object tagged "MainCamera", else any in the scene; none is made.
    static CameraScript* Main();

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;

private:
    bool HasPath(int index) const;
    Kinetra::Character* velocitySource_ = nullptr;
};

// The control points of one path are this object's children; AddCurves turns them into the
// camera's curves for `pathIndex`. The object goes away once the level plays.
class EditorSetup : public Pelmora::SingletonGame<EditorSetup> {
public:
    Host::Ref<CameraScript> cameraScript; // the "MainCamera" object's script when unset
    int pathIndex = 0;
    bool updateAnimatorCurves = true;
    Host::Color lineColor = Host::Color::White();
    bool updateActualPathPosition = false;
    float actualPathPosition = 0;
    float lastFramePosition = 0;

    void AddCurves();
    // Tangents that make the Hermite segments straight lines between the keys.
    static void SetCurveLinear(Host::AnimationCurve& curve);

protected:
    void OnStart() override;
};

enum class WhenCall { Exit = 0, Enter = 1 };
enum class PlayerSide { Left = 0, Right = 1, Up = 2, Down = 3 };

struct PathOption {
    PlayerSide playerSide = PlayerSide::Left;
    int pathIndex = 0;
};

// A trigger that switches the main camera's path by the side the collider is on; the first
// matching option wins and the camera is not moved.
class TriggerChangePath : public Pelmora::MonoBase {
public:
    std::string otherTag = "Player";
    WhenCall whenCall = WhenCall::Exit;
    std::vector<PathOption> pathOptions;

protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
    void OnTriggerExit2D(Host::Collider2D& other) override;

private:
    void Change(Host::Collider2D& other);
};

// A trigger area carried with the camera: boulders and enemies it reaches start moving.
class CameraEnemyAndBoulderAction : public Pelmora::MonoBase {
protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};

// A trigger area carried with the camera, placed on the left of the view by the screen's
// shape, that reveals the fruit it reaches.
class CameraFruitAction : public Pelmora::MonoBase {
public:
    Host::Ref<Host::Transform> col;
    float ratio = 0; // screen width / height

protected:
    void OnStart() override;
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};

} // namespace CameraPath

// A plain follower, an alternative to the path camera.
class CameraController : public Host::Component {
public:
    Host::Ref<Host::Transform> target; // the object named "Character" when unset
    float trackingSpeed = 2;

protected:
    void OnStart() override;
    void OnUpdate() override;
};
