/*
 * Registers the check point with its Point field; a trigger entry changes no state, whatever the
 * tag.
 */
#include "game/play/level/check_point.hpp"

#include "game/play/foundation/tags.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

HOST_REGISTER(CheckPoint, "CheckPoint", HOST_FIELD(Point));

void CheckPoint::OnTriggerEnter2D(Host::Collider2D& other) {
    if (!other.GameObject().CompareTag(Tags::Player)) return;
}
