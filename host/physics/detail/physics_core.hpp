// The physics world's inner workings on Box2D. Internal to host/physics: nothing outside
// this folder includes it, so Box2D stays out of every other header.
#pragma once
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "host/core/engine.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/collision2d.hpp"
#include "host/physics/physics2d.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace Host::detail {

uint32_t NextPhysicsId();

// Exact overlap of two shapes (children `ia`, `ib`), leaving out Box2D's collision skin.
bool ShapesOverlap(const b2Shape* a, int32 ia, const b2Transform& xa, const b2Shape* b, int32 ib,
                   const b2Transform& xb);

// Key of an unordered pair of colliders: the lower id in the high half.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Contact data of a solid pair, oriented from its lower-id collider to its higher-id one.
struct ContactData {
    int count = 0;
    std::array<Vector2, Collision2D::kMaxContacts> points{};
    Vector2 normal;      // from the lower-id collider toward the higher-id one
    Vector2 velocityLow; // velocities of the two bodies when the contact began
    Vector2 velocityHigh;
};

// A pair of colliders whose shapes overlap, at least one of them a trigger.
struct TriggerPair {
    uint64_t key;
    Collider2D* low;
    Collider2D* high;
    bool enteredLow = false; // the enter report reached that side
    bool enteredHigh = false;
};

// A pair of solid colliders with Box2D contacts between them.
struct SolidPair {
    uint64_t key;
    Collider2D* low;
    Collider2D* high;
    int contacts = 0;      // touching Box2D contacts between their fixtures
    bool touching = false; // as last reported
    bool captured = false; // `data` holds this step's first contact
    bool enteredLow = false;
    bool enteredHigh = false;
    ContactData data;
};

enum class ReportKind : uint8_t { Exit = 0, Enter = 1, Stay = 2 };

// One report to one side of a pair.
struct Report {
    ReportKind kind;
    bool trigger;
    bool dropped = false;
    uint64_t key;
    Collider2D* self;
    Collider2D* other;
    ContactData data;
    Rigidbody2D* selfBody = nullptr; // reports delivered at once: the body `self` moved with
};

struct RayHitRecord {
    Collider2D* collider;
    float fraction;
    b2Vec2 point;
    b2Vec2 normal;
};

// A ray of a batch, made fit for Box2D, and a fixture the batch's broadphase query found.
struct BatchRay {
    b2RayCastInput input;
    float length = 0;
    b2Vec2 back;  // against the ray: the normal of a hit at the origin
    b2AABB box;   // around the segment
    uint32_t mask = 0;
    bool valid = false;
};
struct BatchCandidate {
    const b2FixtureProxy* proxy;
    Collider2D* collider;
    b2AABB fatBox; // the broadphase's box around the fixture
    int layer;
};

class PhysicsCore final : public b2ContactFilter, public b2ContactListener {
public:
    explicit PhysicsCore(Engine& engine);
    ~PhysicsCore() override;
    PhysicsCore(const PhysicsCore&) = delete;
    PhysicsCore& operator=(const PhysicsCore&) = delete;

    // ---- Registration (component enable and disable)
    void AddCollider(Collider2D& c);
    // With `report`, the collider's overlaps end with exit reports delivered now.
    void RemoveCollider(Collider2D& c, bool report);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void ShapeChanged(Collider2D& c);
    void TriggerChanged(Collider2D& c);
    void ForgetIgnores(const Collider2D& c);

    // ---- Bodies
    void BodyTypeChanged(Rigidbody2D& rb);
    void FreezeRotationChanged(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);

    // ---- Frame
    // Called by a registered collider or body when its transform's world pose changed.
    void PoseChanged(Collider2D& c);
    void PoseChanged(Rigidbody2D& rb);
    // Brings the simulation up to the poses that changed since the last sync.
    void Sync();
    void Step(float dt);

    // ---- Queries
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t mask);
    void RaycastBatch(std::span<const RayQuery> rays, std::span<RaycastHit2D> hits);
    int RaycastAll(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                   uint32_t mask);
    int Overlap(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
                std::span<Ref<Collider2D>> results, Collider2D** first);
    bool OverlapPoint(const Collider2D& c, Vector2 point);

    // ---- Settings
    Vector2 Gravity() const { return FromB2(world_.GetGravity()); }
    void Gravity(Vector2 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    uint32_t GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, uint32_t mask);
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
    bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;

    b2World& World() { return world_; }
    Engine& GetEngine() { return engine_; }

    // ---- Box2D callbacks
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    // Whether two colliders may touch at all: not parts of one body, layers, ignored pairs.
    bool PairAllowed(const Collider2D& a, const Collider2D& b) const;

private:
    // registration and shapes
    void BuildCollider(Collider2D& c);
    void BuildBody(Rigidbody2D& rb);
    void DestroyShapes(Collider2D& c, bool updateMass);
    void CreateFixtures(Collider2D& c);
    void RecreateFixtures(Collider2D& c);
    Rigidbody2D* FindBody(const Collider2D& c) const;
    void AdoptSubtree(Transform& t);
    void ComputeRelative(const Collider2D& c, Vector2& pos, float& angle, Vector2& scale) const;
    void Refilter(Collider2D& c);
    void RefreshLayers();

    // the closest hit of one ray, on poses already synced
    RaycastHit2D CastSynced(Vector2 origin, Vector2 direction, float distance, uint32_t mask);
    // the closest hits of a batch from one broadphase query around all its rays, on poses
    // already synced; false, with nothing written, when that query finds too many fixtures
    bool CastShared(std::span<const RayQuery> rays, std::span<RaycastHit2D> hits);

    // stepping
    void ApplyPendingForces();
    void WriteBack();

    // contacts
    void TriggerPass();
    void DiffTriggers();
    void DiffSolids();
    void Deliver();
    void DeliverSide(const Report& r, bool immediate);
    void EndOverlaps(Collider2D& c, bool report);
    void DeliverImmediate(size_t from);
    SolidPair* FindSolid(uint64_t key);
    TriggerPair* FindTrigger(uint64_t key);
    void Queue(ReportKind kind, bool trigger, uint64_t key, Collider2D* self, Collider2D* other,
               const ContactData* data);

    Engine& engine_;
    b2World world_;

    std::vector<Collider2D*> colliders_; // registered, by id
    std::vector<Rigidbody2D*> bodies_;   // registered, by id
    std::vector<Collider2D*> pendingColliders_;
    std::vector<Rigidbody2D*> pendingBodies_;
    // Registered colliders and bodies whose transforms moved since the last sync, with the
    // lists they are swapped into while a sync works through them.
    std::vector<Collider2D*> movedColliders_, syncingColliders_;
    std::vector<Rigidbody2D*> movedBodies_, syncingBodies_;
    uint64_t syncedHierarchyEpoch_ = ~uint64_t{0};
    uint64_t refreshedLayerEpoch_ = ~uint64_t{0};

    std::array<uint32_t, 32> layerMasks_;
    std::vector<uint64_t> ignoredPairs_; // sorted

    std::vector<TriggerPair> triggerPairs_, scratchPairs_; // sorted by key
    std::vector<SolidPair> solidPairs_;                    // sorted by key
    std::vector<Report> queue_;
    size_t cursor_ = 0; // next report of `queue_` to deliver
    std::vector<Report> immediate_;
    std::vector<Rigidbody2D*> moved_;
    std::vector<RayHitRecord> rayHits_;
    std::vector<BatchRay> batchRays_;
    std::vector<BatchCandidate> batchCandidates_;
    std::vector<Collider2D*> overlapHits_;
    bool warnedNonFinitePose_ = false;
};

} // namespace Host::detail
