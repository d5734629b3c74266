// Ray casts and overlap queries, straight on Box2D's broadphase so that layer masks of all 32
// layers are tested in our callbacks and a ray's origin inside a shape counts as a hit.
#include <algorithm>
#include <cmath>

#include "host/core/game_object.hpp"
#include "host/physics/detail/physics_core.hpp"

namespace Host::detail {
namespace {

template <class F> struct RayFn {
    F fn;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) { return fn(input, proxyId); }
};
template <class F> RayFn(F) -> RayFn<F>;

template <class F> struct QueryFn {
    F fn;
    bool QueryCallback(int32 proxyId) { return fn(proxyId); }
};
template <class F> QueryFn(F) -> QueryFn<F>;

// After a hit at the origin nothing can be closer; a positive clip keeps Box2D visiting the
// other shapes around the origin so ties go to the lowest id.
constexpr float kOriginClip = 1e-30f;

bool OnLayer(const Collider2D& c, uint32_t mask) {
    return (mask >> c.GameObject().Layer()) & 1u;
}

bool Contains(const b2AABB& box, b2Vec2 p) {
    return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y &&
           p.y <= box.upperBound.y;
}

// b2TestOverlap in four compares.
bool BoxesOverlap(const b2AABB& a, const b2AABB& b) {
    return b.lowerBound.x <= a.upperBound.x && b.lowerBound.y <= a.upperBound.y && a.lowerBound.x <= b.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y;
}

// A ray fit for Box2D, or false for one that hits nothing: zero length or not finite.
[[gnu::always_inline]] inline bool MakeRay(Vector2 origin, Vector2 direction, float distance, b2RayCastInput& input, float& length,
             b2Vec2& unit) {
    if (!(distance > 0) || !std::isfinite(distance) || !Mathf::IsFinite(origin)) return false;
    const float ax = std::fabs(direction.x), ay = std::fabs(direction.y);
    if ((ax == 1 && ay == 0) || (ax == 0 && ay == 1)) {
        unit.Set(direction.x, direction.y); // a unit axis, as rays along the body's axes are
    } else {
        if (!Mathf::IsFinite(direction)) return false;
        const float m = std::max(ax, ay);
        if (!(m > 0)) return false;
        const float x = direction.x / m, y = direction.y / m; // scaled first: no overflow in the length
        const float len = std::sqrt(x * x + y * y);
        unit.Set(x / len, y / len);
    }
    length = std::min(distance, Physics2D::kMaxDistance);
    input.p1 = ToB2(origin);
    input.p2 = input.p1 + length * unit;
    input.maxFraction = 1.0f;
    if (!std::isfinite(input.p2.x) || !std::isfinite(input.p2.y)) return false;
    return input.p2.x != input.p1.x || input.p2.y != input.p1.y;
}

void FillHit(RaycastHit2D& hit, const RayHitRecord& r, float length) {
    hit.collider = r.collider;
    hit.point = FromB2(r.point);
    hit.normal = FromB2(r.normal);
    hit.fraction = r.fraction;
    hit.distance = r.fraction * length;
}

} // namespace

RaycastHit2D PhysicsCore::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t mask) {
    Sync();
    return CastSynced(origin, direction, distance, mask);
}

void PhysicsCore::RaycastBatch(std::span<const RayQuery> rays, std::span<RaycastHit2D> hits) {
    const size_t n = std::min(rays.size(), hits.size());
    if (n == 0) return;
    Sync();
    if (n > 1 && CastShared(rays.first(n), hits)) return;
    for (size_t i = 0; i < n; ++i) {
        const RayQuery& q = rays[i];
        hits[i] = CastSynced(q.origin, q.direction, q.distance, q.layerMask);
    }
}

// The rays of a batch mostly lie close together (the rays of one body), so one broadphase query
// over the box around all of them finds every fixture any of them can hit, for the price of one
// tree walk instead of one per ray. Each ray then tests the fixtures whose broadphase box meets
// its own segment's. The hit is the one the tree walk of CastSynced finds: a shape's hit fraction
// does not depend on how far the walk had clipped the ray, so testing every fixture and keeping
// the lowest fraction (ties: the lowest id) picks the same hit.
bool PhysicsCore::CastShared(std::span<const RayQuery> rays, std::span<RaycastHit2D> hits) {
    // More fixtures than this and the rays are too far apart to share a query.
    constexpr size_t kMaxShared = 24;
    batchRays_.resize(rays.size());
    b2AABB all;
    all.lowerBound.SetZero();
    all.upperBound.SetZero();
    bool any = false;
    uint32_t masks = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        const RayQuery& q = rays[i];
        BatchRay& r = batchRays_[i];
        b2Vec2 unit;
        r.valid = MakeRay(q.origin, q.direction, q.distance, r.input, r.length, unit);
        if (!r.valid) continue;
        r.back = -unit;
        r.mask = q.layerMask;
        r.box.lowerBound = b2Min(r.input.p1, r.input.p2);
        r.box.upperBound = b2Max(r.input.p1, r.input.p2);
        if (any) all.Combine(r.box);
        else all = r.box;
        any = true;
        masks |= q.layerMask;
    }
    batchCandidates_.clear();
    if (any) {
        const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
        bool tooMany = false;
        auto cb = QueryFn{[&](int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
            Collider2D* c = ColliderOf(proxy->fixture);
            const int layer = c->GameObject().Layer();
            if (!((masks >> layer) & 1u)) return true;
            if (batchCandidates_.size() == kMaxShared) {
                tooMany = true;
                return false;
            }
            batchCandidates_.push_back({proxy, c, bp.GetFatAABB(proxyId), layer});
            return true;
        }};
        bp.Query(&cb, all);
        if (tooMany) return false;
    }
    for (size_t i = 0; i < rays.size(); ++i) {
        const BatchRay& r = batchRays_[i];
        RaycastHit2D& hit = hits[i];
        hit.collider.Reset(); // the rest as RaycastHit2D{} has it
        hit.point = hit.normal = {};
        hit.distance = hit.fraction = 0;
        if (!r.valid) continue;
        const b2Vec2 p1 = r.input.p1;
        RayHitRecord best{nullptr, 2.0f, {}, {}};
        auto consider = [&](Collider2D* c, float fraction, b2Vec2 point, b2Vec2 normal) {
            if (fraction < best.fraction || (fraction == best.fraction && c->id_ < best.collider->id_))
                best = {c, fraction, point, normal};
        };
        for (const BatchCandidate& k : batchCandidates_) {
            if (!((r.mask >> k.layer) & 1u) || !BoxesOverlap(k.fatBox, r.box)) continue;
            const b2Fixture* f = k.proxy->fixture;
            b2RayCastOutput out;
            if (f->RayCast(&out, r.input, k.proxy->childIndex))
                consider(k.collider, out.fraction, p1 + out.fraction * (r.input.p2 - p1), out.normal);
            else if (Contains(k.proxy->aabb, p1) && f->TestPoint(p1))
                consider(k.collider, 0.0f, p1, r.back);
        }
        if (best.collider) FillHit(hit, best, r.length);
    }
    return true;
}

RaycastHit2D PhysicsCore::CastSynced(Vector2 origin, Vector2 direction, float distance, uint32_t mask) {
    RaycastHit2D hit;
    b2RayCastInput input;
    float length = 0;
    b2Vec2 unit;
    if (!MakeRay(origin, direction, distance, input, length, unit)) return hit;
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    const b2Vec2 p1 = input.p1;
    const b2Vec2 back = -unit;
    RayHitRecord best{nullptr, 2.0f, {}, {}};
    auto consider = [&](Collider2D* c, float fraction, b2Vec2 point, b2Vec2 normal) {
        if (fraction < best.fraction || (fraction == best.fraction && c->id_ < best.collider->id_))
            best = {c, fraction, point, normal};
    };
    auto cb = RayFn{[&](const b2RayCastInput& in, int32 proxyId) -> float {
        const auto* proxy = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        Collider2D* c = ColliderOf(f);
        if (!OnLayer(*c, mask)) return in.maxFraction;
        b2RayCastOutput out;
        if (f->RayCast(&out, in, proxy->childIndex)) {
            consider(c, out.fraction, in.p1 + out.fraction * (in.p2 - in.p1), out.normal);
            return out.fraction;
        }
        if (Contains(proxy->aabb, p1) && f->TestPoint(p1)) {
            consider(c, 0.0f, p1, back);
            return kOriginClip;
        }
        return in.maxFraction;
    }};
    bp.RayCast(&cb, input);
    if (best.collider) FillHit(hit, best, length);
    return hit;
}

int PhysicsCore::RaycastAll(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                            float distance, uint32_t mask) {
    b2RayCastInput input;
    float length = 0;
    b2Vec2 unit;
    if (results.empty() || !MakeRay(origin, direction, distance, input, length, unit)) return 0;
    Sync();
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    const b2Vec2 p1 = input.p1;
    const b2Vec2 back = -unit;
    rayHits_.clear();
    auto cb = RayFn{[&](const b2RayCastInput& in, int32 proxyId) -> float {
        const auto* proxy = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        Collider2D* c = ColliderOf(f);
        if (!OnLayer(*c, mask)) return in.maxFraction;
        b2RayCastOutput out;
        if (f->RayCast(&out, in, proxy->childIndex))
            rayHits_.push_back({c, out.fraction, in.p1 + out.fraction * (in.p2 - in.p1), out.normal});
        else if (Contains(proxy->aabb, p1) && f->TestPoint(p1))
            rayHits_.push_back({c, 0.0f, p1, back});
        return in.maxFraction; // keep the whole ray
    }};
    bp.RayCast(&cb, input);
    std::sort(rayHits_.begin(), rayHits_.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id_ < b.collider->id_;
    });
    // One hit per collider: the nearest. Only colliders of several fixtures (edges) can repeat.
    size_t kept = 0;
    for (size_t i = 0; i < rayHits_.size(); ++i) {
        const RayHitRecord& h = rayHits_[i];
        bool repeat = false;
        if (h.collider->fixtures_.size() > 1)
            for (size_t k = 0; k < kept && !repeat; ++k)
                repeat = rayHits_[k].collider == h.collider;
        if (!repeat) rayHits_[kept++] = h;
    }
    const size_t n = std::min(kept, results.size());
    for (size_t i = 0; i < n; ++i)
        FillHit(results[i], rayHits_[i], length);
    return static_cast<int>(n);
}

int PhysicsCore::Overlap(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
                         std::span<Ref<Collider2D>> results, Collider2D** first) {
    Sync();
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    overlapHits_.clear();
    auto cb = QueryFn{[&](int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        Collider2D* c = ColliderOf(f);
        if (OnLayer(*c, mask) &&
            ShapesOverlap(&shape, 0, xf, f->GetShape(), proxy->childIndex, f->GetBody()->GetTransform()))
            overlapHits_.push_back(c);
        return true;
    }};
    bp.Query(&cb, box);
    std::sort(overlapHits_.begin(), overlapHits_.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->id_ < b->id_; });
    overlapHits_.erase(std::unique(overlapHits_.begin(), overlapHits_.end()), overlapHits_.end());
    if (first) *first = overlapHits_.empty() ? nullptr : overlapHits_.front();
    const size_t n = std::min(overlapHits_.size(), results.size());
    for (size_t i = 0; i < n; ++i)
        results[i] = overlapHits_[i];
    return static_cast<int>(n);
}

bool PhysicsCore::OverlapPoint(const Collider2D& c, Vector2 point) {
    if (!Mathf::IsFinite(point)) return false;
    Sync();
    if (!c.built_) return false;
    for (const b2Fixture* f : c.fixtures_)
        if (f->TestPoint(ToB2(point))) return true;
    return false;
}

// ---------------------------------------------------------------- layers and ignored pairs

void PhysicsCore::IgnoreLayerCollision(int a, int b, bool ignore) {
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    auto& ma = layerMasks_[static_cast<size_t>(a)];
    auto& mb = layerMasks_[static_cast<size_t>(b)];
    if (ignore) {
        ma &= ~bitB;
        mb &= ~bitA;
    } else {
        ma |= bitB;
        mb |= bitA;
    }
    for (Collider2D* c : colliders_)
        Refilter(*c);
}

bool PhysicsCore::GetIgnoreLayerCollision(int a, int b) const {
    return !((layerMasks_[static_cast<size_t>(a)] >> b) & 1u);
}

uint32_t PhysicsCore::GetLayerCollisionMask(int layer) const {
    return layerMasks_[static_cast<size_t>(layer)];
}

void PhysicsCore::SetLayerCollisionMask(int layer, uint32_t mask) {
    // The matrix stays symmetric: the row and the column of `layer` both change.
    for (int other = 0; other < 32; ++other) {
        const bool on = (mask >> other) & 1u;
        auto& row = layerMasks_[static_cast<size_t>(other)];
        row = on ? row | (1u << layer) : row & ~(1u << layer);
    }
    layerMasks_[static_cast<size_t>(layer)] = mask;
    for (Collider2D* c : colliders_)
        Refilter(*c);
}

void PhysicsCore::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) return;
    const uint64_t key = PairKey(a.id_, b.id_);
    auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    const bool present = it != ignoredPairs_.end() && *it == key;
    if (ignore && !present)
        ignoredPairs_.insert(it, key);
    else if (!ignore && present)
        ignoredPairs_.erase(it);
    else
        return;
    a.hasIgnores_ = b.hasIgnores_ = true;
    if (a.built_) Refilter(a);
    if (b.built_) Refilter(b);
}

bool PhysicsCore::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), PairKey(a.id_, b.id_));
}

void PhysicsCore::ForgetIgnores(const Collider2D& c) {
    const uint64_t id = c.id_;
    ignoredPairs_.erase(
        std::remove_if(ignoredPairs_.begin(), ignoredPairs_.end(),
                       [id](uint64_t k) { return (k >> 32) == id || (k & 0xFFFFFFFFu) == id; }),
        ignoredPairs_.end());
}

} // namespace Host::detail
