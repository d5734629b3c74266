#pragma once
#include "host/core/component.hpp"
#include "host/core/math.hpp"

namespace Host {

// An orthographic camera. It shows `orthographicSize` world units above and below its centre;
// the width follows the aspect of the render target, so a resized window keeps the half-height.
// Screen points are in target pixels from the bottom-left corner; viewport points run 0..1.
// The renderer draws through the main camera: the first enabled one tagged "MainCamera".
class Camera final : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.36f, 0.62f, 0.86f, 1};

    static Camera* Main();

    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    // World units per half of the view's height and width.
    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const { return orthographicSize * Aspect(); }

    // `screen.z` is the distance in front of the camera; the world z is the camera's z plus it.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The result's z is the point's distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Size of the render target in pixels (1280x720 until a window is resized).
struct Screen {
    static int Width();
    static int Height();
};

} // namespace Host
