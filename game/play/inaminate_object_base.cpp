#include "game/play/inaminate_object_base.hpp"

#include "game/play/pool_utils.hpp"
#include "host/engine.hpp"

void InaminateObjectBase::ExplodeHere() {
    Pelmora::PoolUtils::Spawn("Explosion", Transform().Position());
    GameObject().GetEngine().Destroy(GameObject());
}

HOST_REGISTER(InaminateRock, "InaminateRock", HOST_FIELD(score));
HOST_REGISTER(InaminateFire, "InaminateFire", HOST_FIELD(score));
HOST_REGISTER(InaminateBoulder, "InaminateBoulder", HOST_FIELD(score));
HOST_REGISTER(InaminateIcicle, "InaminateIcicle", HOST_FIELD(score));
