/*
 * Carries out the shared end of a hazard, an explosion effect followed by removal, and sets
 * boulders moving.
 */
#include "game/play/inaminate_object_base.hpp"

#include "game/play/pool_utils.hpp"
#include "host/engine.hpp"
#include "host/physics/rigidbody2d.hpp"

void InaminateObjectBase::ExplodeHere() {
    Pelmora::PoolUtils::Spawn("Explosion", Transform().Position());
    GameObject().GetEngine().Destroy(GameObject());
}

void InaminateBoulder::Movement() {
    // A kinematic body ignores gravity and forces, so switching that off lets the boulder fall and
    // roll.
    if (auto* body = GetComponent<Host::Rigidbody2D>()) body->IsKinematic(false);
    IsMove = true;
}

HOST_REGISTER(InaminateRock, "InaminateRock", HOST_FIELD(score));
HOST_REGISTER(InaminateFire, "InaminateFire", HOST_FIELD(score));
HOST_REGISTER(InaminateBoulder, "InaminateBoulder", HOST_FIELD(score), HOST_FIELD(IsMove));
HOST_REGISTER(InaminateIcicle, "InaminateIcicle", HOST_FIELD(score));
