/*
 * Gives airborne movements their common base. A variant overrides the two Wants queries to ask for
 * control, and the jump, move and gravity-flip hooks to act once it has it. Both queries refuse by
 * default, so the bare class requests nothing.
 */
#pragma once
#include "framework/core/movement/base_movement.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

class FlippableGravity;

class AirMovement : public BaseMovement<AirMovement> {
public:
    static MovementInfo Info() {
        return {"Air Movement", "The base air movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    // Final, so a class derived from here is arbitrated as AIR whatever else it overrides.
    MovementFamily Family() const final { return MovementFamily::AIR; }
    Host::Ref<Host::Component> flippableGravity;

    virtual bool WantsJump() { return false; }
    virtual bool WantsAirControl() { return false; }
    virtual void DoJump();
    virtual void DoOverridenJump(float newHeight, int jumpCount);
    virtual void DoOverridenMove(bool moveInX, bool moveInY, float xInput, int runButton);
    virtual void MoveInX(float horizontalAxis, int horizontalAxisDigital, int runButton);
    virtual void MoveInY() {}
    virtual void AddGravityFlipHandler();
    virtual void HandleGravityFlipped(Host::Object* sender) { (void)sender; }

    void OnDestroy() override;

protected:
    Host::Connection gravityFlipConnection;
};

} // namespace Kinetra
