#pragma once

namespace Host {

// Implemented by components that hold motion state a pooled object must lose when it is
// spawned again (a rigid body's velocities). The pool calls it on every component of the
// spawned hierarchy that implements it.
class SpawnResettable {
public:
    virtual ~SpawnResettable() = default;
    virtual void ResetForSpawn() = 0;
};

} // namespace Host
