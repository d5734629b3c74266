#pragma once

namespace Kinetra {

// Marker interfaces recognising kinds of movement.
class IPhysicsMovement {
public:
    virtual ~IPhysicsMovement() = default;
};
class IFlippableGravityMovement {
public:
    virtual ~IFlippableGravityMovement() = default;
};
class ICompletableMovement {
public:
    virtual ~ICompletableMovement() = default;
};

} // namespace Kinetra
