#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "framework/platforms/platform.hpp"
#include "framework/core/raycast_type.hpp"
#include "host/core/component.hpp"
#include "host/core/math.hpp"

namespace Host {
class Collider2D;
}

namespace Kinetra {

class Character;

// Pushes the character out of what its rays found, tells platforms they were touched (at most
// once per collider per pass) and decides whether it stands on the ground.
class BaseCollisions : public Host::Component {
public:
    Character* character = nullptr; // the owning character, set by Init
    bool grounded = false;
    float timeToFallFeetDistance = 0;
    bool assumeConstantGravityAndFeetDistance = false;
    std::vector<int> closestColliders;
    PlatformCollisionArgs platformCollisionArgs;
    std::vector<const Host::Collider2D*> collidersAlreadySentMessages;

    virtual void Init(Character* c);
    // Resolves the rays of one type mask; returns the correction applied.
    virtual Host::Vector2 DoCollisions(RaycastType typeMask, int layerMask, int passthroughLayerMask);
    virtual bool IsGrounded() const { return grounded; }
    virtual void ResetCollisions();
    virtual bool HasReceivedCollideMessage(const Host::Collider2D* c) const;
    virtual void AddColliderToSentMessageReceivers(const Host::Collider2D* c);
    const std::vector<int>& ClosestColliders() const { return closestColliders; }

private:
    float FallTimeFor(float rayLength) const;
    // The platform on a hit collider's object, or none. A character's rays meet the same few
    // colliders frame after frame, so the last answers are kept until some object's
    // components change.
    Platform* PlatformOf(Host::Collider2D& collider);

    struct PlatformLookup {
        const Host::Collider2D* collider = nullptr;
        Platform* platform = nullptr;
    };
    std::array<PlatformLookup, 8> platformLookups{};
    size_t nextPlatformLookup = 0;
    uint64_t platformLookupEpoch = ~uint64_t{0};
};

} // namespace Kinetra
