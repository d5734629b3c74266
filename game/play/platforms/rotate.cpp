/*
 * Turns an object in fixed steps from a routine that runs between enable and disable.
 */
#include "game/play/platforms/rotate.hpp"

#include "host/core/registry.hpp"

void Rotate::OnStart() {
    trans = &Transform();
    // Takes over the angle the object was placed at, so the spin continues from there.
    rotation = {0, 0, trans->LocalRotation()};
}

void Rotate::OnEnable() { StartRoutine(Spin()); }

void Rotate::OnDisable() { StopAllRoutines(); }

Host::Routine Rotate::Spin() {
    for (;;) {
        co_await Host::Seconds(kTick);
        if (!trans) continue; // the first enable runs before the start hook
        rotation.z -= speed;
        trans->LocalRotation(rotation.z);
    }
}

HOST_REGISTER(Rotate, "Rotate", HOST_FIELD(speed));
