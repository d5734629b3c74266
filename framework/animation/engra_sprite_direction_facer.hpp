#pragma once
#include "host/core/component.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

class IMob;

// Mirrors its object (a sprite below a character or enemy) to the side the mob last faced:
// the x scale turns negative facing left, and with `flipSpriteOffset` so does the x of its
// offset from the mob. Mirroring the object rather than one renderer turns every child with it.
class EngraSpriteDirectionFacer : public Host::Component {
public:
    bool flipLeftAndRight = false; // for art drawn facing left
    bool flipSpriteOffset = false;

protected:
    void OnStart() override;
    void OnUpdate() override;
    // Mirrors scale and offset for direction `d` (1 or -1, before flipLeftAndRight).
    void Face(int d);

    Host::Ref<IMob> animatable;
    Host::Vector3 cachedScale{1, 1, 1};
    Host::Vector3 cachedOffset;
};

} // namespace Kinetra
