#pragma once
#include "framework/core/event_args.hpp"
#include "framework/core/gravity.hpp"

namespace Kinetra {

// The character's gravity with an upside-down flag. The value keeps its sign: the character
// and its movements read IsGravityFlipped and mirror their vertical motion. An action button
// (or an event response calling FlipGravity) toggles the flag.
class FlippableGravity : public Gravity {
public:
    int gravityFlipActionKey = -1;
    bool flipCharacterImmediately = false;
    float bumpSpriteInY = 0;

    bool gravityIsFlipped = false;
    EventHandler<> GravityFlipped;

    FlippableGravity() { gravity = -20; }

    bool IsGravityFlipped() const override { return gravityIsFlipped; }
    virtual void FlipGravity();

    void OnUpdate() override;
};

} // namespace Kinetra
