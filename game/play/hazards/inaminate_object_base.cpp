/*
 * Spawns the effect at the hazard's position, then destroys the hazard's object.
 */
#include "game/play/hazards/inaminate_object_base.hpp"

#include "game/play/util/pool_utils.hpp"
#include "host/core/engine.hpp"

void InaminateObjectBase::ExplodeHere() {
    Pelmora::PoolUtils::Spawn("Explosion", Transform().Position());
    GameObject().GetEngine().Destroy(GameObject());
}
