#include "framework/core/basic_raycast.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "framework/core/mob.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(BasicRaycast, HOST_FIELD(transform), HOST_FIELD(length), HOST_FIELD(raycastType), HOST_FIELD(lookAhead),
            HOST_FIELD(extent), HOST_FIELD(layerMask), HOST_FIELD(disabled));

namespace {
// Layers the allocation-free rays probe, in order.
constexpr int kProbedLayers[] = {0, 4, 8, 9, 10, 11, 12, 13, 14, 15};

float UnsignedAngle(Host::Vector2 a, Host::Vector2 b) {
    float m = a.Magnitude() * b.Magnitude();
    if (m <= 1e-12f) return 0;
    return std::acos(std::clamp(Host::Vector2::Dot(a, b) / m, -1.0f, 1.0f)) * Host::Mathf::Rad2Deg;
}

float BodyRotation(const BasicRaycast& ray) {
    const Host::Transform* t = ray.Transform();
    if (!t) return 0;
    float r = t->Rotation();
    return r > 180 ? r - 360 : r;
}

void ReportMissingMob() { Host::Log::Error("Smart Raycasts need a Mob (Character) Reference"); }

// Casts once per probed layer of `mask` into `hits`: an entry stays filled when `counts`
// accepts its hit, else the next probe overwrites it; unfilled entries end empty.
template <class Counts>
std::span<const Host::RaycastHit2D> CastLayers(const BasicRaycast& ray, std::vector<Host::RaycastHit2D>& hits, int mask,
                                               Counts counts) {
    if (ray.Disabled()) {
        std::fill(hits.begin(), hits.end(), Host::RaycastHit2D{});
        return hits;
    }
    const Host::Vector2 origin = ray.WorldPosition();
    const Host::Vector2 direction = ray.GetDirection();
    const float distance = ray.Length() + ray.LookAhead();
    size_t filled = 0;
    for (int layer : kProbedLayers) {
        if (filled >= hits.size()) break;
        if (!(mask & (1 << layer))) continue;
        hits[filled] = Host::Physics2D::Raycast(origin, direction, distance, 1u << layer);
        if (counts(hits[filled], direction)) ++filled;
    }
    for (size_t i = filled; i < hits.size(); ++i) hits[i] = Host::RaycastHit2D{};
    return hits;
}
} // namespace

// ---- BasicRaycast

Host::Vector2 BasicRaycast::WorldExtent() const {
    const Host::Transform* t = Transform();
    if (!t) return extent;
    return t->Position().XY() + Host::Rotate(extent, t->Rotation());
}

Host::Vector2 BasicRaycast::WorldPosition() const { return WorldExtent() - GetDirection() * Length(); }

Host::Vector2 BasicRaycast::GetDirection() const {
    Host::Vector2 d;
    switch (RaycastType()) {
    case Kinetra::RaycastType::SIDE_LEFT: d = {-1, 0}; break;
    case Kinetra::RaycastType::SIDE_RIGHT: d = {1, 0}; break;
    case Kinetra::RaycastType::FOOT: d = {0, -1}; break;
    case Kinetra::RaycastType::HEAD: d = {0, 1}; break;
    default:
        Host::Log::Error("Trying to get a raycast direction for an invalid raycast type: " +
                         std::to_string(static_cast<int>(RaycastType())));
        return {0, 0};
    }
    const Host::Transform* t = Transform();
    return t ? Host::Rotate(d, t->Rotation()) : d;
}

Host::RaycastHit2D BasicRaycast::GetRaycastHit() {
    if (Disabled()) return {};
    return Host::Physics2D::Raycast(WorldPosition(), GetDirection(), Length() + LookAhead(), static_cast<uint32_t>(LayerMask()));
}

std::span<const Host::RaycastHit2D> BasicRaycast::GetRaycastHits() {
    allHits_.clear();
    if (Disabled()) return allHits_;
    allHits_.resize(16);
    int n = Host::Physics2D::RaycastAll(WorldPosition(), GetDirection(), allHits_, Length() + LookAhead(),
                                        static_cast<uint32_t>(LayerMask()));
    allHits_.resize(static_cast<size_t>(n));
    return allHits_;
}

// ---- Allocation-free rays

int NoAllocationRaycast::CountBits(int mask) { return std::popcount(static_cast<uint32_t>(mask)); }

void NoAllocationRaycast::LayerMask(int mask) {
    layerMask = mask;
    hits.assign(static_cast<size_t>(std::min(CountBits(mask), MAX_HITS)), Host::RaycastHit2D{});
}

std::span<const Host::RaycastHit2D> NoAllocationRaycast::GetRaycastHits() { return CastLayerByLayer(); }

std::span<const Host::RaycastHit2D> NoAllocationRaycast::CastLayerByLayer() {
    return CastLayers(*this, hits, layerMask, [this](const Host::RaycastHit2D& h, Host::Vector2) { return Counts(h); });
}

bool NoAllocationSmartFeetcast::Counts(const Host::RaycastHit2D& hit) const {
    return hit.collider && !(character && character->IsColliderIgnored(hit.collider.Get()));
}

float NoAllocationSmartFeetcast::Length() const {
    if (!character) {
        ReportMissingMob();
        return minFeetLength;
    }
    Host::Vector2 v = character->Velocity();
    float rotation = BodyRotation(*this);
    if (v.y >= 0 && rotation == 0) return minFeetLength;
    return minFeetLength + TimeManager::FrameTime() * (std::fabs(std::sin(rotation * Host::Mathf::Deg2Rad) * v.x) - v.y);
}

float NoAllocationSmartHeadcast::Length() const {
    if (!character) {
        ReportMissingMob();
        return minFeetLength;
    }
    float vy = character->Velocity().y;
    return minFeetLength + (vy > 0 ? vy * TimeManager::FrameTime() : 0.0f);
}

// ---- Side rays

float NoAllocationSmartSidecast::Length() const {
    if (!character) {
        ReportMissingMob();
        return minSideLength;
    }
    float vx = character->Velocity().x;
    bool toward = (RaycastType() == Kinetra::RaycastType::SIDE_RIGHT && vx > 0) ||
                  (RaycastType() == Kinetra::RaycastType::SIDE_LEFT && vx < 0);
    return minSideLength + (toward ? std::fabs(vx) * TimeManager::FrameTime() : 0.0f);
}

void NoAllocationSmartSidecast::LayerMask(int mask) {
    layerMask = mask;
    hits.assign(static_cast<size_t>(std::min(CountBits(mask), MAX_HITS)), Host::RaycastHit2D{});
}

bool NoAllocationSmartSidecast::IsSideHit(const Host::RaycastHit2D& hit, Host::Vector2 direction) const {
    const bool right = RaycastType() == Kinetra::RaycastType::SIDE_RIGHT;
    Host::Vector2 v = Host::Rotate(hit.normal, right ? -90.0f : 90.0f);
    float angle = UnsignedAngle(direction, v);
    float crossZ = direction.x * v.y - direction.y * v.x;
    if ((right && crossZ < 0) || (!right && crossZ > 0)) angle = 360 - angle;
    if (character && angle >= character->MinSideAngle()) return true;
    if (character) character->IgnoredSlope(angle);
    return false;
}

std::span<const Host::RaycastHit2D> NoAllocationSmartSidecast::GetRaycastHits() {
    return CastLayers(*this, hits, layerMask, [this](const Host::RaycastHit2D& h, Host::Vector2 direction) {
        return h.collider && h.fraction > 0 && IsSideHit(h, direction);
    });
}

Host::RaycastHit2D NoAllocationSmartSidecast::GetRaycastHit() {
    if (Disabled()) return {};
    const Host::Vector2 direction = GetDirection();
    Host::RaycastHit2D h = Host::Physics2D::Raycast(WorldPosition(), direction, Length() + LookAhead(),
                                                    static_cast<uint32_t>(layerMask));
    if (!h.collider) return {};
    float angle = std::fabs(UnsignedAngle(h.normal, direction) - 90);
    if (character && angle >= character->MinSideAngle()) return h;
    if (character) character->IgnoredSlope(angle);
    return {};
}

} // namespace Kinetra
