#pragma once
#include "host/core/component.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

class Character;

// Keeps a sprite below a character upright while the character turns to slopes: its offset
// from the character stays fixed in the world, and it keeps the rotation it had at start
// (turned over while the character's gravity is flipped).
class DontRotateSprite : public Host::Component {
public:
    float InitialRotation() const { return initialRotation; }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    float initialRotation = 0;
    Host::Ref<Host::Transform> myTransform;
    Host::Ref<Kinetra::Character> character;
    Host::Vector3 relativeOffset;
};

} // namespace Kinetra
