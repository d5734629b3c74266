#pragma once
#include <span>
#include <vector>

#include "framework/core/raycast_type.hpp"
#include "host/core/math.hpp"
#include "host/physics/physics2d.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

namespace Kinetra {

class IMob;

// The world pose of the transform a set of rays hangs on, read once for all of them: a
// character's rays share its transform, so a pass of eleven rays reads it (and works out its
// sine and cosine) once. Rotating by a basis gives exactly what Host::Rotate gives.
struct RayBasis {
    const Host::Transform* transform = nullptr; // none: the world origin, unrotated
    Host::Vector2 position;
    float rotation = 0; // degrees, as Transform::Rotation gives it
    float cos = 1, sin = 0;
    float frameTime = 0; // the framework's frame time, read once for the pass

    static RayBasis Of(const Host::Transform* t);
    Host::Vector2 Rotate(Host::Vector2 v) const {
        if (rotation == 0) return v;
        return {v.x * cos - v.y * sin, v.x * sin + v.y * cos};
    }
};

// The probes of a pass of rays, cast together with one physics sync. Rays add their probes,
// the batch casts them, and each ray reads its hits back by the indices it was given. Its
// buffers keep their capacity, so a steady pass allocates nothing.
class RayBatch {
public:
    void Clear() { queries_.clear(); }
    int Add(const Host::RayQuery& query) {
        queries_.push_back(query);
        return static_cast<int>(queries_.size()) - 1;
    }
    int Size() const { return static_cast<int>(queries_.size()); }
    void Cast();
    const Host::RaycastHit2D& Hit(int index) const { return hits_[static_cast<size_t>(index)]; }

private:
    std::vector<Host::RayQuery> queries_;
    std::vector<Host::RaycastHit2D> hits_;
};

// One ray of a body: cast from `Length` inside the body edge (`extent`, in the transform's
// local space) for Length + LookAhead along the ray type's direction.
class BasicRaycast {
public:
    Host::Ref<Host::Transform> transform;
    float length = 0.33f;
    Kinetra::RaycastType raycastType = Kinetra::RaycastType::FOOT;
    float lookAhead = 0;
    Host::Vector2 extent;
    int layerMask = 1;
    bool disabled = false;

    BasicRaycast() = default;
    BasicRaycast(const BasicRaycast&) = default;
    BasicRaycast& operator=(const BasicRaycast&) = default;
    virtual ~BasicRaycast() = default;

    virtual bool Disabled() const { return disabled; }
    virtual void Disabled(bool d) { disabled = d; }
    virtual Host::Transform* Transform() const { return transform.Get(); }
    virtual void Transform(Host::Transform* t) { transform.Reset(t); }
    virtual float Length() const { return length; }
    virtual void Length(float l) { length = l; }
    virtual float LookAhead() const { return lookAhead; }
    virtual void LookAhead(float l) { lookAhead = l; }
    virtual Kinetra::RaycastType RaycastType() const { return raycastType; }
    virtual void RaycastType(Kinetra::RaycastType t) { raycastType = t; }
    virtual Host::Vector2 WorldPosition() const;
    virtual int LayerMask() const { return layerMask; }
    virtual void LayerMask(int mask) { layerMask = mask; }
    virtual Host::Vector2 Extent() const { return extent; }
    virtual void Extent(Host::Vector2 e) { extent = e; }
    virtual Host::Vector2 WorldExtent() const;
    virtual Host::RaycastHit2D GetRaycastHit();
    // All hits along the ray. The base form fills a list of its own each call; the
    // allocation-free rays return their fixed buffer.
    virtual std::span<const Host::RaycastHit2D> GetRaycastHits();
    // The ray type's direction, rotated by the transform.
    virtual Host::Vector2 GetDirection() const;
    virtual void Init() {}

    // Batched casting: Probe adds this ray's probes to `batch`, `basis` being the pose of the
    // transform the caller read once (used when it is this ray's transform); after the batch
    // is cast, Collect gives the same hits GetRaycastHits would. The base forms cast on their
    // own in Collect.
    virtual void Probe(const RayBasis& basis, RayBatch& batch);
    virtual std::span<const Host::RaycastHit2D> Collect(const RayBatch& batch);
    // The Length() the last Probe cast this ray with; -1 when it added no probe.
    float ProbedLength() const { return probedLength_; }

protected:
    // The origin, direction and full length (Length + LookAhead) of this ray for its body
    // posed at `basis`; `length` is set to the Length part.
    Host::RayQuery QueryFor(const RayBasis& basis, float& length) const;
    // Length() for this ray's transform posed at `basis`.
    virtual float ProbeLength(const RayBasis& basis) const;
    // Adds one probe per probed layer of the layer mask (none when disabled).
    void ProbeLayers(const RayBasis& basis, RayBatch& batch);

    std::vector<Host::RaycastHit2D> allHits_;
    int firstProbe_ = -1; // this ray's first probe in the batch being cast; -1: none
    float probedLength_ = -1;
    Host::Vector2 probeDirection_;
};

// A ray with a fixed hit buffer (one entry per probed layer, at most MAX_HITS).
class NoAllocationRaycast : public BasicRaycast {
public:
    static constexpr int MAX_HITS = 4;
    static constexpr int MAX_LAYER = 16;

    NoAllocationRaycast() { NoAllocationRaycast::Init(); }
    void Init() override { hits.assign(MAX_HITS, Host::RaycastHit2D{}); }
    void LayerMask(int mask) override;
    int LayerMask() const override { return layerMask; }
    static int CountBits(int layerMask);
    std::span<const Host::RaycastHit2D> GetRaycastHits() override;

    std::vector<Host::RaycastHit2D> hits;

    void Probe(const RayBasis& basis, RayBatch& batch) override;
    std::span<const Host::RaycastHit2D> Collect(const RayBatch& batch) override;

protected:
    // Whether a probe's hit fills its buffer entry.
    virtual bool Counts(const Host::RaycastHit2D& hit) const { return hit.collider != nullptr; }
    std::span<const Host::RaycastHit2D> CastLayerByLayer();
};

// Rays that know the mob they belong to.
class IRaycastColliderWithIMob {
public:
    virtual ~IRaycastColliderWithIMob() = default;
    virtual IMob* Mob() const = 0;
    virtual void Mob(IMob* mob) = 0;
};

class NoAllocationSmartFeetcast : public NoAllocationRaycast, public IRaycastColliderWithIMob {
public:
    static constexpr float minFeetLength = 0.33f;
    IMob* character = nullptr; // the owning mob, which owns this ray

    IMob* Mob() const override { return character; }
    void Mob(IMob* mob) override { character = mob; }
    float Length() const override;
    void Length(float) override {}
    std::span<const Host::RaycastHit2D> GetRaycastHits() override { return CastLayerByLayer(); }

protected:
    bool Counts(const Host::RaycastHit2D& hit) const override;
    float ProbeLength(const RayBasis& basis) const override;
};

class NoAllocationSmartHeadcast : public NoAllocationSmartFeetcast {
public:
    float Length() const override;

protected:
    float ProbeLength(const RayBasis& basis) const override;
};

class NoAllocationSmartSidecast : public BasicRaycast, public IRaycastColliderWithIMob {
public:
    static constexpr int MAX_HITS = 4;
    static constexpr int MAX_LAYER = 16;
    static constexpr float minSideLength = 0.33f;

    NoAllocationSmartSidecast() { hits.assign(MAX_HITS, Host::RaycastHit2D{}); }
    IMob* character = nullptr;
    std::vector<Host::RaycastHit2D> hits;

    IMob* Mob() const override { return character; }
    void Mob(IMob* mob) override { character = mob; }
    static int CountBits(int layerMask) { return NoAllocationRaycast::CountBits(layerMask); }
    float Length() const override;
    void Length(float) override {}
    int LayerMask() const override { return layerMask; }
    void LayerMask(int mask) override;
    Host::RaycastHit2D GetRaycastHit() override;
    std::span<const Host::RaycastHit2D> GetRaycastHits() override;
    void Probe(const RayBasis& basis, RayBatch& batch) override;
    std::span<const Host::RaycastHit2D> Collect(const RayBatch& batch) override;

protected:
    float ProbeLength(const RayBasis& basis) const override;

private:
    bool IsSideHit(const Host::RaycastHit2D& hit, Host::Vector2 direction) const;
};

} // namespace Kinetra
