/*
 * Converts points between the world, the 0..1 viewport and target pixels for an orthographic
 * camera, and adds the camera to the renderer while it is enabled. The screen conversions scale by
 * the pixel size and go through the viewport ones, which apply the camera's position, rotation and
 * half-extents. Pixel sizes come from the renderer, with defaults when there is none.
 */
#include "host/render/camera.hpp"

#include <cmath>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/render/renderer.hpp"

namespace Host {
namespace {
Renderer* RendererOf(const Component& c) {
    return c.GameObject().GetEngine().FindService<Renderer>();
}
} // namespace

HOST_REGISTER(Camera, "Host::Camera", HOST_ORDER(1000), HOST_FIELD(orthographicSize), HOST_FIELD(backgroundColor));

// Returns null when there is no current engine, no renderer or no main camera.
Camera* Camera::Main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Renderer* r = e->FindService<Renderer>();
    return r ? r->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    GameObject().GetEngine().Service<Renderer>().Add(*this);
}

void Camera::OnDisable() {
    if (Renderer* r = RendererOf(*this)) r->Remove(*this);
}

int Camera::PixelWidth() const {
    Renderer* r = RendererOf(*this);
    return r ? r->PixelWidth() : Renderer::kDefaultWidth;
}

int Camera::PixelHeight() const {
    Renderer* r = RendererOf(*this);
    return r ? r->PixelHeight() : Renderer::kDefaultHeight;
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

// Maps 0..1 to -1..1, scales by the half-extents, then rotates and moves by the camera. At size 5
// on 1280x720, an unrotated camera puts viewport (1, 0.5) about 8.89 units to its right.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float vx = (v.x * 2 - 1) * HalfWidth();
    float vy = (v.y * 2 - 1) * HalfHeight();
    float r = Transform().Rotation() * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    Vector3 p = Transform().Position();
    return {p.x + vx * c - vy * s, p.y + vx * s + vy * c, p.z + v.z};
}

// The inverse: moves first, then rotates by the opposite angle. A zero half-extent yields the
// centre, 0.5, instead of a division by zero.
Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 p = Transform().Position();
    float r = Transform().Rotation() * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    float dx = w.x - p.x, dy = w.y - p.y;
    float vx = dx * c + dy * s;
    float vy = -dx * s + dy * c;
    float hw = HalfWidth(), hh = HalfHeight();
    return {hw != 0 ? (vx / hw + 1) * 0.5f : 0.5f, hh != 0 ? (vy / hh + 1) * 0.5f : 0.5f, w.z - p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(PixelWidth()),
                                 screen.y / static_cast<float>(PixelHeight()), screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

int Screen::Width() {
    Engine* e = Engine::Current();
    return e ? e->Service<Renderer>().PixelWidth() : Renderer::kDefaultWidth;
}

int Screen::Height() {
    Engine* e = Engine::Current();
    return e ? e->Service<Renderer>().PixelHeight() : Renderer::kDefaultHeight;
}

} // namespace Host
