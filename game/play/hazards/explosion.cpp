#include "game/play/hazards/explosion.hpp"

#include "game/play/util/pool_utils.hpp"
#include "host/core/registry.hpp"

// The pool's delayed give-back belongs to one spawn: once this spawn is given back early (or
// the object is disabled), it acts on nothing, so a reused effect keeps its full time.
void Explosion::OnEnable() { Pelmora::PoolUtils::Despawn(Transform(), timeDestroy); }

void Explosion::OnDisable() { StopAllRoutines(); }

HOST_REGISTER(Explosion, "Explosion", HOST_FIELD(timeDestroy));
