/*
 * Places a trigger area by the screen's shape at start, then shows each fruit that enters it.
 */
#include "game/play/camera/camera_fruit_action.hpp"

#include "game/play/items/item_fruit.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"
#include "host/render/camera.hpp"

namespace CameraPath {

HOST_REGISTER(CameraFruitAction, "CameraPath::CameraFruitAction", HOST_FIELD(col), HOST_FIELD(ratio));

void CameraFruitAction::OnStart() {
    // The casts avoid integer division: 1920 by 1080 gives about 1.78, which puts col at x -8.9.
    ratio = static_cast<float>(Host::Screen::Width()) / static_cast<float>(Host::Screen::Height());
    if (col) col->LocalPosition({-5 * ratio, 0, 0});
}

void CameraFruitAction::OnTriggerEnter2D(Host::Collider2D& other) {
    if (auto* fruit = other.GameObject().GetComponent<ItemFruit>()) fruit->Show();
}

} // namespace CameraPath
