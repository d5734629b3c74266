/*
 * Small platform variants that mostly decide whether a contact counts. The ones that ignore
 * collisions combine the base class's answer with a test of their own, on depth layer, ray type or
 * activation. Others act on a contact and return false, by moving a mob to another layer or by
 * logging, and the loop platform holds back airborne movements on steep slopes.
 */
#include "framework/world/platform_kinds.hpp"

#include <cmath>
#include <string>

#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

namespace Kinetra {

HOST_REGISTER(DepthPlatform, "Kinetra::DepthPlatform", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(zLayer));
HOST_REGISTER(LoopPlatform, "Kinetra::LoopPlatform", HOST_BASE(DepthPlatform), HOST_ORDER(-400),
              HOST_FIELD(maxJumpAngle));
HOST_REGISTER(DepthSwitchPlatform, "Kinetra::DepthSwitchPlatform", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(movingRightLayer), HOST_FIELD(movingLeftLayer));
HOST_REGISTER(IgnoreColliderPlatform, "Kinetra::IgnoreColliderPlatform", HOST_BASE(Platform),
              HOST_ORDER(-400), HOST_FIELD(ignoreFeet), HOST_FIELD(ignoreHead), HOST_FIELD(ignoreLeft),
              HOST_FIELD(ignoreRight));
HOST_REGISTER(TrapdoorPlatform, "Kinetra::TrapdoorPlatform", HOST_BASE(Platform), HOST_ORDER(-400));
HOST_REGISTER(PlatformLogger, "Kinetra::PlatformLogger", HOST_BASE(Platform), HOST_ORDER(-400));
HOST_REGISTER(SpecialMovementPlatform, "Kinetra::SpecialMovementPlatform", HOST_BASE(Platform),
              HOST_ORDER(-400), HOST_FIELD(movement), HOST_FIELD(targetPosition),
              HOST_FIELD(requiredFacingDirection));

namespace {
// A null ray reads as NONE, which the callers treat as no particular side.
RaycastType TypeOf(const BasicRaycast* ray) {
    return ray ? ray->RaycastType() : RaycastType::NONE;
}

const char* TypeName(RaycastType t) {
    switch (t) {
    case RaycastType::SIDE_LEFT:
        return "SIDE_LEFT";
    case RaycastType::SIDE_RIGHT:
        return "SIDE_RIGHT";
    case RaycastType::FOOT:
        return "FOOT";
    case RaycastType::HEAD:
        return "HEAD";
    default:
        return "NONE";
    }
}
} // namespace

bool DepthPlatform::IgnoreCollision(Character* character, BasicRaycast* ray) {
    if (Platform::IgnoreCollision(character, ray)) return true;
    // Without a character there is no layer to compare, so the base class's answer stands.
    return character && character->ZLayer() != zLayer;
}

bool LoopPlatform::SkipMovement(Character* character, Movement* movement) {
    // Only movements of the AIR family can be skipped; the angle does not matter for the others.
    if (!character || !movement || movement->Family() != MovementFamily::AIR) return false;
    float r = Host::Mathf::Repeat360(character->SlopeActualRotation());
    // With maxJumpAngle 45, a rotation of 350 becomes -10 and lets the movement run, while 270
    // becomes -90 and skips it. Without this step 350 would count as steep.
    if (r > 180) r -= 360; // signed: a slope to the left is negative
    return std::fabs(r) >= maxJumpAngle;
}

bool DepthSwitchPlatform::CustomCollide(PlatformCollisionArgs& args) {
    IMob* mob = args.Character();
    if (!mob || TypeOf(args.RaycastCollider()) != RaycastType::FOOT) return false;
    const float vx = mob->Velocity().x;
    // At zero horizontal speed the mob keeps its layer, but OnFired is still called below.
    if (vx > 0)
        mob->ZLayer(movingRightLayer);
    else if (vx < 0)
        mob->ZLayer(movingLeftLayer);
    OnFired(mob);
    return false;
}

void IgnoreColliderPlatform::Init() {
    if (!GetComponent<Host::EdgeCollider2D>())
        Host::Log::Warning("IgnoreColliderPlatform should use an EdgeCollider2D");
}

bool IgnoreColliderPlatform::IgnoreCollision(Character* character, BasicRaycast* ray) {
    // The base class can only add to what is ignored: once it says yes, the four flags are not
    // consulted.
    if (Platform::IgnoreCollision(character, ray)) return true;
    switch (TypeOf(ray)) {
    case RaycastType::FOOT:
        return ignoreFeet;
    case RaycastType::HEAD:
        return ignoreHead;
    case RaycastType::SIDE_LEFT:
        return ignoreLeft;
    case RaycastType::SIDE_RIGHT:
        return ignoreRight;
    default:
        return false;
    }
}

bool TrapdoorPlatform::IgnoreCollision(Character* character, BasicRaycast* ray) {
    // While activated the trapdoor is open to everyone, whatever the character or ray; otherwise
    // the base rules apply.
    if (Activated()) return true;
    return Platform::IgnoreCollision(character, ray);
}

bool PlatformLogger::Collide(PlatformCollisionArgs& args) {
    std::string mob = "null";
    // The name stays "null" both without a mob and for one that is not a component.
    if (auto* c = dynamic_cast<Host::Component*>(args.Character())) mob = c->GameObject().Name();
    Host::Log::Debug("Collide: " + mob + " " + TypeName(TypeOf(args.RaycastCollider())));
    return false;
}

} // namespace Kinetra
