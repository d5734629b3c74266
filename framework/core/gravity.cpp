/*
 * Applies gravity to a character for one frame, changing the velocity first and then moving by the
 * result.
 */
#include "framework/core/gravity.hpp"

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/physics/physics2d.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(Gravity, "Kinetra::Gravity", HOST_FIELD(usePhysics2dGravity), HOST_FIELD(gravity));

float Gravity::Value() const { return usePhysics2dGravity ? Host::Physics2D::Gravity().y : gravity; }

void Gravity::ApplyGravity() {
    if (!character) return;
    const float dt = TimeManager::FrameTime();
    character->AddVelocity(0, Value() * dt, false);
    // The limit is a lower bound on a signed speed: with a limit of -15, -16 becomes -15 and -10
    // stays.
    if (character->Velocity().y < character->terminalVelocity) character->SetVelocityY(character->terminalVelocity);
    character->Translate(0, character->Velocity().y * dt, false);
}

} // namespace Kinetra
