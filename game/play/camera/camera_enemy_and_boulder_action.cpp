/*
 * Sets boulders and enemies moving when they enter this trigger, by calling Movement on the
 * component found.
 */
#include "game/play/camera/camera_enemy_and_boulder_action.hpp"

#include "game/play/enemies/enemy_base.hpp"
#include "game/play/hazards/inaminate_boulder.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

namespace CameraPath {

HOST_REGISTER(CameraEnemyAndBoulderAction, "CameraPath::CameraEnemyAndBoulderAction");

void CameraEnemyAndBoulderAction::OnTriggerEnter2D(Host::Collider2D& other) {
    Host::GameObject& obj = other.GameObject();
    // The boulder is looked for first, so an object with both components gets only the boulder's
    // Movement.
    if (auto* boulder = obj.GetComponent<InaminateBoulder>()) {
        boulder->Movement();
    } else if (auto* enemy = obj.GetComponent<EnemyBase>()) {
        enemy->Movement();
    }
}

} // namespace CameraPath
