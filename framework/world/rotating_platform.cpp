/*
 * Turns, drops or carries what meets it, by overriding hooks of the platform base. The rotating
 * platform turns by frame time in DoMove. The falling one accepts feet and starts one timed
 * routine from Parent, with timerHasStarted as the latch. The conveyor moves the character inside
 * CustomCollide itself, in the way its mode selects.
 */
#include "framework/world/rotating_platform.hpp"

#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace Kinetra {

HOST_REGISTER(RotatingPlatform, "Kinetra::RotatingPlatform", HOST_BASE(ParentOnStandPlatform),
              HOST_ORDER(-400), HOST_FIELD(rotationSpeed));
HOST_REGISTER(FallingPlatform, "Kinetra::FallingPlatform", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(fallDelay), HOST_FIELD(fallAsRigidbody));
HOST_REGISTER(ConveyerPlatform, "Kinetra::ConveyerPlatform", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(speed), HOST_FIELD(mode));

namespace {
bool IsFoot(const PlatformCollisionArgs& args) {
    return args.RaycastCollider() && args.RaycastCollider()->RaycastType() == RaycastType::FOOT;
}
} // namespace

void RotatingPlatform::Init() {
    ParentOnStandPlatform::Init();
    CheckUnitScale(*this, "Rotating platforms should have a scale of (1,1,1). If you wish to make them "
                          "larger change the size of "
                          "the collider and make the visual component a child of the platform.");
}

void RotatingPlatform::DoMove() {
    Transform().Rotate(rotationSpeed * TimeManager::FrameTime());
}

bool RotatingPlatform::SkipMovement(Character*, Movement* movement) {
    return movement && movement->Family() == MovementFamily::WALL;
}

void FallingPlatform::Init() {
    Platform::Init();
    CheckUnitScale(*this, kMovingPlatformScaleError);
    // The platform is still used after this error: Fall then finds no body to release and only
    // raises Fired.
    if (fallAsRigidbody && !GetComponent<Host::Rigidbody2D>())
        Host::Log::Error("A FallingPlatform that falls as a rigidbody must have rigidbody attached!");
}

bool FallingPlatform::CustomCollide(PlatformCollisionArgs& args) {
    return IsFoot(args);
}

void FallingPlatform::Parent(IMob*) {
    // The flag isn't cleared again in this class, so later landings start no second fall.
    if (!timerHasStarted) StartRoutine(Fall());
}

Host::Routine FallingPlatform::Fall() {
    // Set before the wait, so a landing during the delay finds the timer already running.
    timerHasStarted = true;
    co_await Host::Seconds(fallDelay);
    if (fallAsRigidbody)
        if (auto* body = GetComponent<Host::Rigidbody2D>()) {
            // Gravity doesn't move a kinematic body, so it has to become dynamic before the
            // gravity scale can take effect.
            body->IsKinematic(false);
            body->GravityScale(1);
        }
    OnFired(nullptr);
}

bool ConveyerPlatform::CustomCollide(PlatformCollisionArgs& args) {
    if (!IsFoot(args) || !args.Character()) return false;
    DoMove(args.Character());
    return true;
}

bool ConveyerPlatform::SkipMovement(Character*, Movement* movement) {
    // In this mode the conveyor shifts the position itself and keeps ground movements out; in the
    // other two modes they stay free to take control.
    return mode == ConveyorType::DIRECT_TRANSLATE && movement && movement->Family() == MovementFamily::GROUND;
}

void ConveyerPlatform::DoMove(IMob* mob) {
    switch (mode) {
    case ConveyorType::DIRECT_TRANSLATE:
        // Speed 3 over a frame of 0.02 moves the character 0.06. A mob that isn't a Character
        // stays put in this mode, though CustomCollide still accepts it.
        if (dynamic_cast<Character*>(mob)) mob->Translate(speed * TimeManager::FrameTime(), 0, true);
        break;
    case ConveyorType::SET_SPEED:
        mob->SetVelocityX(speed);
        break;
    case ConveyorType::ADD_SPEED_AS_FORCE:
        // Here speed acts as an acceleration: 5 over a frame of 0.02 adds 0.1 to the velocity at
        // each call, with no upper limit.
        mob->SetVelocityX(mob->Velocity().x + speed * TimeManager::FrameTime());
        break;
    }
}

} // namespace Kinetra
