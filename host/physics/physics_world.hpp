#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "host/core/engine.hpp"
#include "host/physics/physics2d.hpp"

class b2World;

namespace Host {

namespace detail {
class PhysicsCore;
}

// The engine's 2D physics world on Box2D, created on first use (the first enabled collider or
// body, or the first query). Each fixed step it writes code-moved objects to their bodies,
// steps the simulation, writes dynamic bodies back to their objects, runs the trigger pass and
// delivers the step's contact reports. Physics2D forwards to the current engine's world.
class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The world of the current engine, created on first use.
    static PhysicsWorld& Current();
    static PhysicsWorld& Of(Engine& engine) { return engine.Service<PhysicsWorld>(); }

    void FixedStep(float dt) override;

    Vector2 Gravity() const;
    void Gravity(Vector2 gravity);

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask);
    int RaycastAll(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                   uint32_t layerMask);
    void RaycastBatch(std::span<const RayQuery> rays, std::span<RaycastHit2D> hits);
    Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask);
    int OverlapCircleAll(Vector2 center, float radius, std::span<Ref<Collider2D>> results,
                         uint32_t layerMask);
    Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, uint32_t layerMask);
    int OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                      uint32_t layerMask);

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    uint32_t GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, uint32_t mask);
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
    bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;

    void SyncTransforms();

    // The bare Box2D world, for benchmarks that compare against it.
    b2World& NativeWorld();
    detail::PhysicsCore& Core() { return *core_; }

private:
    std::unique_ptr<detail::PhysicsCore> core_;
};

} // namespace Host
