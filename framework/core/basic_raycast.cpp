/*
 * Casts the rays that sense what surrounds a character, one ray at a time or as a batch. A batched
 * pass has a fixed order: Probe turns a ray into one query per probed layer, RayBatch::Cast runs
 * the queries together, and Collect reads the ray's hits back from the index Probe stored. The
 * layer-by-layer rays share FillLayers on both routes, so the same pose gives the same buffer.
 * Smart rays grow with the mob's velocity, so a fast body still finds a surface it would reach
 * within the frame. A returned span views the ray's own buffer, which its next cast overwrites.
 */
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
// Layers the allocation-free rays probe, lowest first.
constexpr int kProbedLayers[] = {0, 4, 8, 9, 10, 11, 12, 13, 14, 15};
// Folds the layer list into one mask at compile time. Bits 0, 4 and 8 to 15 give 0xFF11, so a
// layer outside the list, such as 5, drops out of a ray's mask and is not probed.
constexpr uint32_t kProbedMask = [] {
    uint32_t m = 0;
    for (int layer : kProbedLayers) m |= 1u << layer;
    return m;
}();

// Calls `fn(layer)` for each probed layer of `mask`, lowest first, while it returns true.
template <class F>
void ForEachProbedLayer(int mask, F fn) {
    // The step clears the lowest set bit: 0x0110 visits layer 4, becomes 0x0100, visits layer 8,
    // then reaches 0 and ends.
    for (uint32_t bits = static_cast<uint32_t>(mask) & kProbedMask; bits != 0; bits &= bits - 1)
        if (!fn(std::countr_zero(bits))) return;
}

// The angle between two vectors in degrees, 0 to 180, whichever way round they are given. A vector
// of almost no length has no direction and yields 0 instead of a division by zero.
float UnsignedAngle(Host::Vector2 a, Host::Vector2 b) {
    float m = a.Magnitude() * b.Magnitude();
    if (m <= 1e-12f) return 0;
    // Rounding can push the quotient slightly past 1 or -1, where acos gives NaN, hence the clamp.
    return std::acos(std::clamp(Host::Vector2::Dot(a, b) / m, -1.0f, 1.0f)) * Host::Mathf::Rad2Deg;
}

// Brings a rotation from 0..360 to a signed one: 350 becomes -10, while 180 stays 180.
float SignedRotation(float r) { return r > 180 ? r - 360 : r; }

float BodyRotation(const BasicRaycast& ray) {
    const Host::Transform* t = ray.Transform();
    return t ? SignedRotation(t->Rotation()) : 0;
}

// The smart rays' lengths: a minimum, stretched by how far the body moves toward the ray's
// side this frame.
float FeetLength(const IMob& mob, float rotation, float frameTime) {
    Host::Vector2 v = mob.Velocity();
    // An unrotated body that is not falling needs no stretch. Falling at v.y = -10 with a frame of
    // 0.02 gives 0.33 + 0.02 * 10 = 0.53; a body tilted by 30 degrees with v = (4, 0) gives 0.33 +
    // 0.02 * 2 = 0.37.
    if (v.y >= 0 && rotation == 0) return NoAllocationSmartFeetcast::minFeetLength;
    return NoAllocationSmartFeetcast::minFeetLength +
           frameTime * (std::fabs(std::sin(rotation * Host::Mathf::Deg2Rad) * v.x) - v.y);
}

float HeadLength(const IMob& mob, float frameTime) {
    float vy = mob.Velocity().y;
    return NoAllocationSmartFeetcast::minFeetLength + (vy > 0 ? vy * frameTime : 0.0f);
}

float SideLength(const IMob& mob, Kinetra::RaycastType type, float frameTime) {
    float vx = mob.Velocity().x;
    // Only the ray on the side the body moves to is stretched. With vx = -6 and a frame of 0.02
    // the left ray gets 0.33 + 0.12 = 0.45 and the right ray stays at 0.33.
    bool toward = (type == Kinetra::RaycastType::SIDE_RIGHT && vx > 0) || (type == Kinetra::RaycastType::SIDE_LEFT && vx < 0);
    return NoAllocationSmartSidecast::minSideLength + (toward ? std::fabs(vx) * frameTime : 0.0f);
}

// The direction of a ray type before the body's rotation; false for a type that is no single
// direction.
bool UnrotatedDirection(Kinetra::RaycastType type, Host::Vector2& d) {
    switch (type) {
    case Kinetra::RaycastType::SIDE_LEFT: d = {-1, 0}; return true;
    case Kinetra::RaycastType::SIDE_RIGHT: d = {1, 0}; return true;
    case Kinetra::RaycastType::FOOT: d = {0, -1}; return true;
    case Kinetra::RaycastType::HEAD: d = {0, 1}; return true;
    default: return false;
    }
}

void ReportMissingMob() { Host::Log::Error("Smart Raycasts need a Mob (Character) Reference"); }

// Casts once per probed layer of `mask` into `hits`: an entry stays filled when `counts`
// accepts its hit, else the next probe overwrites it; unfilled entries end empty. `probe(layer)`
// gives the hit of one layer's probe.
template <class Probe, class Counts>
std::span<const Host::RaycastHit2D> FillLayers(std::vector<Host::RaycastHit2D>& hits, int mask, Host::Vector2 direction,
                                               Probe probe, Counts counts) {
    // The buffer slot and the probe number part as soon as a hit is refused: the next probe reuses
    // the slot while the index moves on, which CollectLayers needs to read the right hit of the
    // batch.
    size_t filled = 0;
    int index = 0;
    ForEachProbedLayer(mask, [&](int layer) {
        // A full buffer ends the walk, so when more layers are hit than there are entries, the
        // lowest layers win.
        if (filled >= hits.size()) return false;
        hits[filled] = probe(layer, index++);
        if (counts(hits[filled], direction)) ++filled;
        return true;
    });
    // This also wipes a refused last hit, which still sits in the entry at `filled`.
    for (size_t i = filled; i < hits.size(); ++i) hits[i] = Host::RaycastHit2D{};
    return hits;
}

template <class Counts>
std::span<const Host::RaycastHit2D> CastLayers(const BasicRaycast& ray, std::vector<Host::RaycastHit2D>& hits, int mask,
                                               Counts counts) {
    // The span keeps its size when the ray is disabled, so a reader must test the collider of each
    // entry, not the length.
    if (ray.Disabled()) {
        std::fill(hits.begin(), hits.end(), Host::RaycastHit2D{});
        return hits;
    }
    const Host::Vector2 origin = ray.WorldPosition();
    const Host::Vector2 direction = ray.GetDirection();
    const float distance = ray.Length() + ray.LookAhead();
    return FillLayers(hits, mask, direction, [&](int layer, int) {
        return Host::Physics2D::Raycast(origin, direction, distance, 1u << layer);
    }, counts);
}

// One probe per probed layer of `mask`, all with the same geometry; the first index, or -1.
int AddLayerProbes(RayBatch& batch, Host::RayQuery query, int mask) {
    // The probes get consecutive indices in layer order, so the first one is enough to find the
    // rest. It stays -1 when the mask holds no probed layer.
    int first = -1;
    ForEachProbedLayer(mask, [&](int layer) {
        query.layerMask = 1u << layer;
        const int i = batch.Add(query);
        if (first < 0) first = i;
        return true;
    });
    return first;
}

// The hits of probes added by AddLayerProbes, filled as CastLayers fills them.
template <class Counts>
std::span<const Host::RaycastHit2D> CollectLayers(const RayBatch& batch, int first, std::vector<Host::RaycastHit2D>& hits,
                                                  int mask, Host::Vector2 direction, Counts counts) {
    if (first < 0) {
        std::fill(hits.begin(), hits.end(), Host::RaycastHit2D{});
        return hits;
    }
    // Walks the mask again in the order AddLayerProbes used, so the layer mask must not change
    // between Probe and Collect, or hits would be read from other probes.
    return FillLayers(hits, mask, direction, [&](int, int index) { return batch.Hit(first + index); }, counts);
}
} // namespace

// ---- Batches

RayBasis RayBasis::Of(const Host::Transform* t) {
    RayBasis b;
    b.transform = t;
    // Set before the early returns because a ray without a transform still needs the frame time
    // for its length.
    b.frameTime = TimeManager::FrameTime();
    if (!t) return b;
    b.position = t->Position().XY();
    b.rotation = t->Rotation();
    if (b.rotation == 0) return b; // Rotate leaves vectors as they are
    const float r = b.rotation * Host::Mathf::Deg2Rad;
    b.cos = std::cos(r);
    b.sin = std::sin(r);
    return b;
}

void RayBatch::Cast() {
    // The buffer only grows. Entries past the current queries are left from earlier passes, so
    // only indices handed out since the last Clear mean anything.
    if (hits_.size() < queries_.size()) hits_.resize(queries_.size());
    Host::Physics2D::RaycastBatch(queries_, hits_);
}

// ---- BasicRaycast

Host::Vector2 BasicRaycast::WorldExtent() const {
    const Host::Transform* t = Transform();
    if (!t) return extent;
    return t->Position().XY() + Host::Rotate(extent, t->Rotation());
}

// Steps back from the body edge against the ray. A foot edge at y = 1 with length 0.33 and
// direction (0, -1) starts at y = 1.33.
Host::Vector2 BasicRaycast::WorldPosition() const { return WorldExtent() - GetDirection() * Length(); }

Host::Vector2 BasicRaycast::GetDirection() const {
    Host::Vector2 d;
    if (!UnrotatedDirection(RaycastType(), d)) {
        Host::Log::Error("Trying to get a raycast direction for an invalid raycast type: " +
                         std::to_string(static_cast<int>(RaycastType())));
        return {0, 0};
    }
    const Host::Transform* t = Transform();
    return t ? Host::Rotate(d, t->Rotation()) : d;
}

Host::RaycastHit2D BasicRaycast::GetRaycastHit() {
    if (Disabled()) return {};
    // One cast over the whole layer mask, so unlike the layer-by-layer rays it is not limited to
    // the probed layers.
    return Host::Physics2D::Raycast(WorldPosition(), GetDirection(), Length() + LookAhead(), static_cast<uint32_t>(LayerMask()));
}

Host::RayQuery BasicRaycast::QueryFor(const RayBasis& basis, float& length) const {
    const Host::Transform* t = Transform();
    // This recurses once at most, because the fresh basis carries this ray's transform and passes
    // the test.
    if (t != basis.transform) return QueryFor(RayBasis::Of(t), length); // a ray on a transform of its own
    const RayBasis& b = basis;
    Host::Vector2 d;
    if (!UnrotatedDirection(RaycastType(), d)) return {{}, GetDirection(), 0, 0}; // logs the bad type; casts nothing
    if (t) d = b.Rotate(d);
    length = ProbeLength(b);
    const Host::Vector2 worldExtent = t ? b.position + b.Rotate(extent) : extent;
    // The zero layer mask is a blank that AddLayerProbes fills in for each layer.
    return {worldExtent - d * length, d, length + LookAhead(), 0};
}

float BasicRaycast::ProbeLength(const RayBasis&) const { return Length(); }

void BasicRaycast::Probe(const RayBasis&, RayBatch&) {
    firstProbe_ = -1;
    probedLength_ = -1;
}

void BasicRaycast::ProbeLayers(const RayBasis& basis, RayBatch& batch) {
    // Reset before the disabled test, so Collect on a disabled ray returns empty entries and not
    // the hits at an index of an earlier pass.
    firstProbe_ = -1;
    probedLength_ = -1;
    if (Disabled()) return;
    const Host::RayQuery query = QueryFor(basis, probedLength_);
    probeDirection_ = query.direction;
    firstProbe_ = AddLayerProbes(batch, query, layerMask);
}

std::span<const Host::RaycastHit2D> BasicRaycast::Collect(const RayBatch&) { return GetRaycastHits(); }

std::span<const Host::RaycastHit2D> BasicRaycast::GetRaycastHits() {
    allHits_.clear();
    if (Disabled()) return allHits_;
    // Offers RaycastAll sixteen entries, then trims the list to the returned count, so this span
    // has no empty tail.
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
    // One entry per set bit, at most MAX_HITS: mask 0x0301 gives 3 entries, 0xFF00 gives 4 and 0
    // gives none. Earlier hits are dropped, and spans onto the old buffer must not be used any
    // more.
    hits.assign(static_cast<size_t>(std::min(CountBits(mask), MAX_HITS)), Host::RaycastHit2D{});
}

std::span<const Host::RaycastHit2D> NoAllocationRaycast::GetRaycastHits() { return CastLayerByLayer(); }

std::span<const Host::RaycastHit2D> NoAllocationRaycast::CastLayerByLayer() {
    return CastLayers(*this, hits, layerMask, [this](const Host::RaycastHit2D& h, Host::Vector2) { return Counts(h); });
}

void NoAllocationRaycast::Probe(const RayBasis& basis, RayBatch& batch) { ProbeLayers(basis, batch); }

std::span<const Host::RaycastHit2D> NoAllocationRaycast::Collect(const RayBatch& batch) {
    return CollectLayers(batch, firstProbe_, hits, layerMask, probeDirection_,
                         [this](const Host::RaycastHit2D& h, Host::Vector2) { return Counts(h); });
}

bool NoAllocationSmartFeetcast::Counts(const Host::RaycastHit2D& hit) const {
    // A refused collider gives its entry to the next layer's probe, so ignored colliders do not
    // use up the small buffer.
    return hit.collider && !(character && character->IsColliderIgnored(hit.collider.Get()));
}

float NoAllocationSmartFeetcast::Length() const {
    if (!character) {
        ReportMissingMob();
        return minFeetLength;
    }
    return FeetLength(*character, BodyRotation(*this), TimeManager::FrameTime());
}

float NoAllocationSmartFeetcast::ProbeLength(const RayBasis& basis) const {
    if (!character) return Length();
    return FeetLength(*character, SignedRotation(basis.rotation), basis.frameTime);
}

float NoAllocationSmartHeadcast::Length() const {
    if (!character) {
        ReportMissingMob();
        return minFeetLength;
    }
    return HeadLength(*character, TimeManager::FrameTime());
}

float NoAllocationSmartHeadcast::ProbeLength(const RayBasis& basis) const {
    return character ? HeadLength(*character, basis.frameTime) : Length();
}

// ---- Side rays

float NoAllocationSmartSidecast::Length() const {
    if (!character) {
        ReportMissingMob();
        return minSideLength;
    }
    return SideLength(*character, RaycastType(), TimeManager::FrameTime());
}

float NoAllocationSmartSidecast::ProbeLength(const RayBasis& basis) const {
    return character ? SideLength(*character, RaycastType(), basis.frameTime) : Length();
}

void NoAllocationSmartSidecast::LayerMask(int mask) {
    layerMask = mask;
    hits.assign(static_cast<size_t>(std::min(CountBits(mask), MAX_HITS)), Host::RaycastHit2D{});
}

// Turns the normal by a quarter so that it runs along the surface, then measures its angle from
// the ray. For a right ray (1, 0), a wall with normal (-1, 0) gives (0, 1) and 90 degrees; a slope
// rising at 30 degrees gives 30. Surfaces below MinSideAngle are slopes to walk on, and the mob is
// told their angle. Without a mob nothing counts as a side.
bool NoAllocationSmartSidecast::IsSideHit(const Host::RaycastHit2D& hit, Host::Vector2 direction) const {
    const bool right = RaycastType() == Kinetra::RaycastType::SIDE_RIGHT;
    Host::Vector2 v = Host::Rotate(hit.normal, right ? -90.0f : 90.0f);
    float angle = UnsignedAngle(direction, v);
    float crossZ = direction.x * v.y - direction.y * v.x;
    // UnsignedAngle cannot tell the two turning directions apart. The sign of the cross product
    // can, and extends the range to 360: a surface falling away at 30 degrees gives 330.
    if ((right && crossZ < 0) || (!right && crossZ > 0)) angle = 360 - angle;
    if (character && angle >= character->MinSideAngle()) return true;
    if (character) character->IgnoredSlope(angle);
    return false;
}

std::span<const Host::RaycastHit2D> NoAllocationSmartSidecast::GetRaycastHits() {
    return CastLayers(*this, hits, layerMask, [this](const Host::RaycastHit2D& h, Host::Vector2 direction) {
        // A hit at fraction 0 lies at the ray's origin, inside the body edge, and is refused. This
        // test comes first, so such a hit does not report an ignored slope either.
        return h.collider && h.fraction > 0 && IsSideHit(h, direction);
    });
}

void NoAllocationSmartSidecast::Probe(const RayBasis& basis, RayBatch& batch) { ProbeLayers(basis, batch); }

std::span<const Host::RaycastHit2D> NoAllocationSmartSidecast::Collect(const RayBatch& batch) {
    return CollectLayers(batch, firstProbe_, hits, layerMask, probeDirection_,
                         [this](const Host::RaycastHit2D& h, Host::Vector2 direction) {
                             return h.collider && h.fraction > 0 && IsSideHit(h, direction);
                         });
}

Host::RaycastHit2D NoAllocationSmartSidecast::GetRaycastHit() {
    if (Disabled()) return {};
    const Host::Vector2 direction = GetDirection();
    Host::RaycastHit2D h = Host::Physics2D::Raycast(WorldPosition(), direction, Length() + LookAhead(),
                                                    static_cast<uint32_t>(layerMask));
    if (!h.collider) return {};
    // A wall facing the ray has its normal at 180 degrees, giving 90; a slope of 30 degrees has it
    // at 120, giving 30. The absolute value treats rising and falling slopes alike.
    float angle = std::fabs(UnsignedAngle(h.normal, direction) - 90);
    if (character && angle >= character->MinSideAngle()) return h;
    if (character) character->IgnoredSlope(angle);
    return {};
}

} // namespace Kinetra
