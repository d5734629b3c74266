#pragma once
#include "game/play/camera/camera_script.hpp"
#include "game/play/foundation/singleton_game.hpp"
#include "host/core/curve.hpp"
#include "host/core/math.hpp"

namespace CameraPath {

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

} // namespace CameraPath
