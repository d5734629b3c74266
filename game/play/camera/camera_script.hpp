#pragma once
#include <vector>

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

} // namespace CameraPath
