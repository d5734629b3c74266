#pragma once
#include "host/core/math.hpp"

namespace Kinetra {

class IMob;

// Something a character can drag along: the pull movement asks it to move by an amount each
// frame of a pull and scales its speed by the object's mass.
class IPullable {
public:
    virtual ~IPullable() = default;
    // Moves the object by `amount` (world units this frame).
    virtual void Pull(IMob* character, Host::Vector2 amount) = 0;
    virtual float Mass() const = 0;
};

} // namespace Kinetra
