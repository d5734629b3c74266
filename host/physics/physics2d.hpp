#pragma once
#include <cstdint>
#include <span>

#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Host {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct RaycastHit2D {
    Ref<Collider2D> collider; // empty on a miss
    Vector2 point;
    Vector2 normal;     // surface normal; against the ray when it started inside
    float distance = 0; // from the origin along the ray
    float fraction = 0; // distance / the ray's length

    explicit operator bool() const { return static_cast<bool>(collider); }
    Collider2D* Collider() const { return collider.Get(); }
    Host::GameObject* GameObject() const;
    Host::Transform* Transform() const;
    Rigidbody2D* Rigidbody() const;
};

// One ray of a batch (see Physics2D::RaycastBatch).
struct RayQuery {
    Vector2 origin;
    Vector2 direction;
    float distance = 0;
    uint32_t layerMask = 0;
};

// Queries and settings of the current engine's physics world (see docs/physics.md). Every
// query first writes objects moved by code to their bodies. Queries see triggers, test layer
// masks of all 32 layers, and write into buffers the caller owns.
class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2); // all but "Ignore Raycast"
    // Longer rays are cut to this length.
    static constexpr float kMaxDistance = 100000.0f;

    static Vector2 Gravity();
    static void Gravity(Vector2 gravity);

    // The closest hit; a ray that starts inside a collider hits it at fraction 0. A zero-length
    // or non-finite ray hits nothing.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kMaxDistance,
                                uint32_t layerMask = kDefaultRaycastLayers);
    // Hits in distance order (ties: collider creation order), one per collider; the closest
    // `results.size()` are written. Returns how many were written.
    static int RaycastAll(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                          float distance = kMaxDistance, uint32_t layerMask = kDefaultRaycastLayers);
    // Casts each ray as Raycast does, its closest hit into the entry of `hits` of the same
    // index, with one sync for the whole batch. `hits` needs at least as many entries as `rays`.
    static void RaycastBatch(std::span<const RayQuery> rays, std::span<RaycastHit2D> hits);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, uint32_t layerMask = kDefaultRaycastLayers);
    static int LinecastAll(Vector2 start, Vector2 end, std::span<RaycastHit2D> results,
                           uint32_t layerMask = kDefaultRaycastLayers);

    // Colliders overlapping a circle or a box (`angle` in degrees), in creation order. The single
    // forms give the first of them.
    static Collider2D* OverlapCircle(Vector2 center, float radius,
                                     uint32_t layerMask = kDefaultRaycastLayers);
    static int OverlapCircleAll(Vector2 center, float radius, std::span<Ref<Collider2D>> results,
                                uint32_t layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle,
                                  uint32_t layerMask = kDefaultRaycastLayers);
    static int OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                             uint32_t layerMask = kDefaultRaycastLayers);

    // The layer collision matrix: which layers make contacts (solid and trigger) with which.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);

    // Two colliders that make no contacts with each other; kept until either is destroyed.
    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

    // Writes every object moved by code to its body now (queries and steps do it themselves).
    static void SyncTransforms();
};

} // namespace Host
