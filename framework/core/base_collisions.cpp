/*
 * Turns the hits of a character's rays into ground state, platform contacts and position
 * corrections. DoCollisions keeps the nearest hit that counts for each ray in the mask, tells
 * platforms, and notes the deepest overlap per direction; only after all rays are read does it
 * move the character and stop velocity into the surface. Init must run first, as it stores the
 * character and sizes the per-ray lists. PlatformOf keeps component lookups across passes.
 */
#include "framework/core/base_collisions.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "framework/core/movement/movement.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(BaseCollisions, "Kinetra::BaseCollisions", HOST_FIELD(assumeConstantGravityAndFeetDistance));

// Time to fall rayLength from rest, sqrt(2h/|g|): a ray of 0.8 under gravity -40 gives sqrt(1.6 /
// 40) = 0.2 s. Without downward gravity the stored value is returned unchanged.
float BaseCollisions::FallTimeFor(float rayLength) const {
    float g = character->Gravity();
    return g < 0 ? std::sqrt(-2 * rayLength / g) : timeToFallFeetDistance;
}

void BaseCollisions::Init(Character* c) {
    character = c;
    const auto& rays = c->Colliders();
    // Under this assumption the time is worked out once, from the first foot ray; otherwise
    // DoCollisions refreshes it when needed.
    if (assumeConstantGravityAndFeetDistance) {
        for (BasicRaycast* r : rays)
            if (r->RaycastType() == RaycastType::FOOT) {
                if (c->Gravity() < 0) timeToFallFeetDistance = FallTimeFor(r->Length());
                break;
            }
    }
    closestColliders.assign(rays.size(), -1);
    // One slot per ray is enough, since a ray reports at most one collider in a pass.
    collidersAlreadySentMessages.assign(rays.size(), nullptr);
    platformCollisionArgs = PlatformCollisionArgs();
}

// Keeps a small ring of recent answers, null ones included, so colliders without a platform are
// not searched again either. A change of the component epoch empties it, so no answer outlives the
// change.
Platform* BaseCollisions::PlatformOf(Host::Collider2D& collider) {
    if (platformLookupEpoch != Host::GameObject::ComponentEpoch()) {
        platformLookups.fill({});
        platformLookupEpoch = Host::GameObject::ComponentEpoch();
    }
    for (const PlatformLookup& l : platformLookups)
        if (l.collider == &collider) return l.platform;
    Platform* p = collider.GetComponent<Platform>();
    platformLookups[nextPlatformLookup] = {&collider, p};
    nextPlatformLookup = (nextPlatformLookup + 1) % platformLookups.size();
    return p;
}

void BaseCollisions::ResetCollisions() { std::fill(collidersAlreadySentMessages.begin(), collidersAlreadySentMessages.end(), nullptr); }

bool BaseCollisions::HasReceivedCollideMessage(const Host::Collider2D* c) const {
    return std::find(collidersAlreadySentMessages.begin(), collidersAlreadySentMessages.end(), c) !=
           collidersAlreadySentMessages.end();
}

void BaseCollisions::AddColliderToSentMessageReceivers(const Host::Collider2D* c) {
    for (auto& slot : collidersAlreadySentMessages)
        if (!slot) {
            slot = c;
            return;
        }
}

Host::Vector2 BaseCollisions::DoCollisions(RaycastType typeMask, int layerMask, int passthroughLayerMask) {
    Character& ch = *character;
    ResetCollisions();
    const bool withFeet = RaycastTypeExtensions::Contains(typeMask, RaycastType::FOOT);
    // A mask without FOOT leaves the ground state of the earlier pass alone; with FOOT it is
    // rebuilt from this pass's hits.
    if (withFeet) {
        grounded = false;
        ch.StoodOnPlatform(nullptr);
        ch.GroundLayer(-1);
        ch.GroundCollider(nullptr);
    }
    float deepestSide = 0, deepestSolidFeet = 0, deepestFeet = 0, deepestHead = 0;
    int sideRay = -1, solidFeetRay = -1, feetRay = -1, headRay = -1;
    int groundedFeet = 0;
    bool parented = false;
    // A ray's Length() depends on the character's velocity, which nothing but a platform's
    // hooks can change between the pass's probes and here: until one is met, the length each
    // ray was cast with is its Length().
    bool platformMet = false;

    const auto& rays = ch.Colliders();
    // Compared with a ray index below, so it names the middle foot only if the foot rays come
    // first in Colliders(): with 3 feet, index 1.
    const int middleFoot = ch.FootCount() / 2;
    if (closestColliders.size() != rays.size()) closestColliders.assign(rays.size(), -1);

    // Tells the hit collider's platform that it was touched, once per collider per pass.
    auto sendCollide = [&](Host::Collider2D* collider, Platform* platform, BasicRaycast* ray, float penetration,
                           RaycastType parentType) {
        if (HasReceivedCollideMessage(collider)) return false;
        bool sent = false;
        if (platform) {
            platformCollisionArgs.Character(&ch);
            platformCollisionArgs.RaycastCollider(ray);
            platformCollisionArgs.Penetration(penetration);
            sent = true;
            if (platform->Collide(platformCollisionArgs)) {
                ch.ParentPlatform(platform);
                ch.ParentRaycastType(parentType);
                parented = true;
            }
        }
        AddColliderToSentMessageReceivers(collider);
        return sent;
    };

    // The rays of this mask: those the character's pass just cast, when it cast this mask.
    const bool fromPass = ch.PassMask() == typeMask;
    const size_t count = fromPass ? ch.PassRays().size() : rays.size();
    for (size_t n = 0; n < count; ++n) {
        const size_t i = fromPass ? ch.PassRays()[n] : n;
        BasicRaycast* ray = rays[i];
        const RaycastType type = ray->RaycastType();
        if (!BelongsTo(type, typeMask)) continue;
        const bool isFeet = type == RaycastType::FOOT;
        const auto hits = ch.CurrentCollisions()[i];
        int best = -1;
        float bestFraction = 0;
        Platform* bestPlatform = nullptr;
        for (size_t j = 0; j < hits.size(); ++j) {
            const auto& h = hits[j];
            if (!h.collider) continue;
            const int bit = 1 << h.collider->GameObject().Layer();
            // A layer found only in the passthrough mask counts for feet; side and head rays
            // ignore it.
            if (!(layerMask & bit) && !(isFeet && (passthroughLayerMask & bit))) continue;
            // Drops a fraction of 0 or NaN and hits no nearer than the best so far, so
            // IgnoreCollision is asked only about hits that could win.
            if (!(h.fraction > 0) || (best != -1 && h.fraction >= bestFraction)) continue;
            Platform* p = PlatformOf(*h.collider);
            platformMet = platformMet || p;
            if (p && p->IgnoreCollision(&ch, ray)) continue;
            best = static_cast<int>(j);
            bestFraction = h.fraction;
            bestPlatform = p;
        }
        closestColliders[i] = best;
        if (best == -1) continue;
        const auto& hit = hits[static_cast<size_t>(best)];
        const float length = !platformMet && ray->ProbedLength() >= 0 ? ray->ProbedLength() : ray->Length();
        // Negative is overlap, positive a gap. With length 1 and look-ahead 0.5, fraction 0.6
        // gives 0.6 * 1.5 - 1 = -0.1, while fraction 0.8 gives a gap of 0.2.
        const float penetration = hit.fraction * (length + ray->LookAhead()) - length;
        const int layer = hit.collider->GameObject().Layer();

        switch (type) {
        case RaycastType::SIDE_LEFT:
        case RaycastType::SIDE_RIGHT:
            if (penetration < deepestSide) {
                deepestSide = penetration;
                sideRay = static_cast<int>(i);
            }
            sendCollide(hit.collider.Get(), bestPlatform, ray, penetration, type);
            break;
        case RaycastType::FOOT: {
            const bool passLayer = (passthroughLayerMask & (1 << layer)) != 0;
            if (!passLayer && penetration < deepestSolidFeet) {
                deepestSolidFeet = penetration;
                solidFeetRay = static_cast<int>(i);
            }
            if (penetration < deepestFeet) {
                deepestFeet = penetration;
                feetRay = static_cast<int>(i);
            }
            if (sendCollide(hit.collider.Get(), bestPlatform, ray, penetration, RaycastType::FOOT)) ch.StoodOnPlatform(bestPlatform);
            // Solid ground counts even across a gap of up to groundedLookAhead. A passthrough
            // layer also needs no upward speed and little overlap: with a leeway of -0.2, feet 0.1
            // deep stand on it and feet 0.3 deep do not.
            if (penetration <= ch.groundedLookAhead &&
                (!passLayer || (ch.Velocity().y <= 0 && penetration > ch.passthroughLeeway))) {
                grounded = true;
                ++groundedFeet;
                // The first grounded foot sets the ground, and the middle foot overrides it when
                // grounded too.
                if (ch.GroundLayer() == -1 || static_cast<int>(i) == middleFoot) {
                    ch.GroundLayer(layer);
                    ch.GroundCollider(hit.collider.Get());
                }
            }
            break;
        }
        case RaycastType::HEAD:
            sendCollide(hit.collider.Get(), bestPlatform, ray, penetration, RaycastType::HEAD);
            ch.WouldHitHeadThisFrame(true);
            if (penetration < deepestHead) {
                deepestHead = penetration;
                headRay = static_cast<int>(i);
            }
            break;
        default: Host::Log::Error("Unexpected collider type"); break;
        }
    }

    Host::Vector2 correction;
    // The depths start at 0, so only overlaps are corrected. A right ray at -0.1 moves the
    // character 0.1 to the left; velocity is cleared only when it points into the wall.
    if (deepestSide < 0) {
        const bool rightRay = rays[static_cast<size_t>(sideRay)]->RaycastType() == RaycastType::SIDE_RIGHT;
        const float dx = rightRay ? deepestSide : -deepestSide; // away from the wall
        ch.Translate(dx, 0, false);
        correction.x = dx;
        Movement* active = ch.ActiveMovement();
        if (!(active && active->PreventXVelocityReset())) {
            const float vx = ch.Velocity().x;
            if ((rightRay && vx > 0) || (!rightRay && vx < 0)) ch.SetVelocityX(0);
        }
    }
    if (deepestSolidFeet < 0) {
        ch.Translate(0, -deepestSolidFeet, false);
        correction.y = -deepestSolidFeet;
        if (ch.Velocity().y < 0) ch.SetVelocityY(0);
    }
    if (feetRay != -1 && feetRay != solidFeetRay && deepestFeet < deepestSolidFeet) {
        BasicRaycast* ray = rays[static_cast<size_t>(feetRay)];
        if (!assumeConstantGravityAndFeetDistance && ray->RaycastType() == RaycastType::FOOT && ch.Gravity() < 0)
            timeToFallFeetDistance = FallTimeFor(ray->Length());
        // A rising character passes through. Otherwise it is lifted onto the surface if grounded
        // or if it has fallen long enough to cover a foot ray's length, so the first moments of a
        // fall inside a platform do not snap it upwards.
        if (ch.Velocity().y <= 0 && (grounded || ch.TimeFalling() >= timeToFallFeetDistance)) {
            ch.Translate(0, -deepestFeet, false);
            correction.y = -deepestFeet;
            if (ch.Velocity().y < 0) ch.SetVelocityY(0);
        }
    }
    if (deepestHead < 0) {
        ch.Translate(0, deepestHead, false);
        correction.y = deepestHead;
        if (ch.Velocity().y > 0) ch.SetVelocityY(0);
    }
    (void)headRay;
    // Only a pass whose mask includes the ray type that gained the parent may drop it; a pass for
    // the sides leaves a platform held by the feet.
    if (!parented && BelongsTo(ch.ParentRaycastType(), typeMask)) ch.ParentPlatform(nullptr);
    if (withFeet) ch.GroundedFootCount(groundedFeet);
    return correction;
}

} // namespace Kinetra
