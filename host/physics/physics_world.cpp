/*
 * Serves 2D physics through two layers: static Physics2D calls look up the current engine's
 * PhysicsWorld, which forwards to the PhysicsCore it owns. The middle layer checks some arguments
 * first: gravity and overlap shapes must be finite and layers must lie in 0..31. A call that fails
 * a check never reaches the core and ends in null, zero, false or no change. Ray values pass
 * through as given. Current and the destructor share the two cached pointers, which must always
 * describe the same engine.
 */
#include "host/physics/physics_world.hpp"

#include <cmath>

#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/physics/detail/physics_core.hpp"

namespace Host {
namespace {

// Queries run many times a frame: remember the current engine's world instead of looking it up.
Engine* cachedEngine = nullptr;
PhysicsWorld* cachedWorld = nullptr;

// Layers index the bits of a 32-bit mask, so 31 is the highest that fits. Callers join two checks
// with &&, so when both layers are bad only the first is logged.
bool ValidLayer(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error("Physics2D: layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : core_(std::make_unique<detail::PhysicsCore>(engine)) {}

// Defined here, where PhysicsCore is a complete type, because unique_ptr needs that to delete it.
// The cache is cleared only if it holds this very world: another engine's world may go without
// touching it, but a pointer left to this one would make Current return a dead object.
PhysicsWorld::~PhysicsWorld() {
    if (cachedWorld == this) {
        cachedWorld = nullptr;
        cachedEngine = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    Engine& engine = Engine::Get();
    // Looks the world up again when the engine has changed or the cached world was destroyed.
    if (&engine != cachedEngine || !cachedWorld) {
        // If this lookup throws, neither pointer has changed and the next call tries again.
        cachedWorld = &engine.Service<PhysicsWorld>();
        cachedEngine = &engine;
    }
    return *cachedWorld;
}

void PhysicsWorld::FixedStep(float dt) {
    core_->Step(dt);
}

Vector2 PhysicsWorld::Gravity() const {
    return core_->Gravity();
}

void PhysicsWorld::Gravity(Vector2 gravity) {
    // NaN or infinity would spread from gravity into velocities and positions on the next step, so
    // the old value stays.
    if (!Mathf::IsFinite(gravity)) {
        Log::Warning("Physics2D: ignored a non-finite gravity");
        return;
    }
    core_->Gravity(gravity);
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    return core_->Raycast(origin, direction, distance, layerMask);
}

void PhysicsWorld::RaycastBatch(std::span<const RayQuery> rays, std::span<RaycastHit2D> hits) {
    core_->RaycastBatch(rays, hits);
}

int PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                             float distance, uint32_t layerMask) {
    return core_->RaycastAll(origin, direction, results, distance, layerMask);
}

// Asks for one collider by passing an empty result span and the address of `first`, which stays
// null if nothing is written to it. A radius of 0 is accepted; a negative or non-finite one
// returns null without a query.
Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    Collider2D* first = nullptr;
    if (!Mathf::IsFinite(center) || !std::isfinite(radius) || radius < 0) return nullptr;
    b2CircleShape circle;
    circle.m_radius = radius;
    core_->Overlap(circle, b2Transform(detail::ToB2(center), b2Rot(0)), layerMask, {}, &first);
    return first;
}

// Runs the same query as OverlapCircle with the outputs swapped: the caller's span is filled and
// no single-result pointer is given. An empty span returns 0 before a shape is built.
int PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, std::span<Ref<Collider2D>> results,
                                   uint32_t layerMask) {
    if (results.empty() || !Mathf::IsFinite(center) || !std::isfinite(radius) || radius < 0) return 0;
    b2CircleShape circle;
    circle.m_radius = radius;
    return core_->Overlap(circle, b2Transform(detail::ToB2(center), b2Rot(0)), layerMask, results, nullptr);
}

namespace {
// Splits a box into a shape around the origin and a transform that places it. On non-finite input
// it returns false with both outputs unset, so callers must test the result before using them.
bool MakeBox(Vector2 center, Vector2 size, float angle, b2PolygonShape& box, b2Transform& xf) {
    if (!Mathf::IsFinite(center) || !Mathf::IsFinite(size) || !std::isfinite(angle)) return false;
    // A box of no size still tests its centre point.
    const float hx = std::max(std::fabs(size.x) * 0.5f, 1e-6f),
                hy = std::max(std::fabs(size.y) * 0.5f, 1e-6f);
    if (!std::isfinite(hx) || !std::isfinite(hy)) return false;
    // SetAsBox takes half extents: a size of (4, -2) gives 2 and 1, since the sign was dropped
    // above.
    box.SetAsBox(hx, hy);
    xf.Set(detail::ToB2(center), angle * Mathf::Deg2Rad);
    return true;
}
} // namespace

Collider2D* PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angle, uint32_t layerMask) {
    b2PolygonShape box;
    b2Transform xf;
    Collider2D* first = nullptr;
    // Bad input skips the query and leaves `first` null, which reads the same as no overlap.
    if (MakeBox(center, size, angle, box, xf)) core_->Overlap(box, xf, layerMask, {}, &first);
    return first;
}

int PhysicsWorld::OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                                uint32_t layerMask) {
    b2PolygonShape box;
    b2Transform xf;
    if (results.empty() || !MakeBox(center, size, angle, box, xf)) return 0;
    return core_->Overlap(box, xf, layerMask, results, nullptr);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // One bad layer drops the whole call.
    if (ValidLayer(layer1) && ValidLayer(layer2)) core_->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return ValidLayer(layer1) && ValidLayer(layer2) && core_->GetIgnoreLayerCollision(layer1, layer2);
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    // A bad layer answers 0, which looks the same as a mask with no bits set.
    return ValidLayer(layer) ? core_->GetLayerCollisionMask(layer) : 0u;
}

void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (ValidLayer(layer)) core_->SetLayerCollisionMask(layer, mask);
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    core_->IgnoreCollision(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    return core_->GetIgnoreCollision(a, b);
}

void PhysicsWorld::SyncTransforms() {
    // This is the Sync that Rigidbody2D also calls before it reads a pose.
    core_->Sync();
}

b2World& PhysicsWorld::NativeWorld() {
    return core_->World();
}

// ---------------------------------------------------------------- Physics2D

Vector2 Physics2D::Gravity() {
    return PhysicsWorld::Current().Gravity();
}
void Physics2D::Gravity(Vector2 gravity) {
    PhysicsWorld::Current().Gravity(gravity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    return PhysicsWorld::Current().Raycast(origin, direction, distance, layerMask);
}

void Physics2D::RaycastBatch(std::span<const RayQuery> rays, std::span<RaycastHit2D> hits) {
    PhysicsWorld::Current().RaycastBatch(rays, hits);
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                          uint32_t layerMask) {
    return PhysicsWorld::Current().RaycastAll(origin, direction, results, distance, layerMask);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, uint32_t layerMask) {
    // The segment's length becomes the cast distance, so the ray ends at `end`. From (1, 1) to (4,
    // 5), d is (3, 4) and the distance 5; d itself is passed without being normalised.
    const Vector2 d = end - start;
    return PhysicsWorld::Current().Raycast(start, d, d.Magnitude(), layerMask);
}

int Physics2D::LinecastAll(Vector2 start, Vector2 end, std::span<RaycastHit2D> results, uint32_t layerMask) {
    const Vector2 d = end - start;
    return PhysicsWorld::Current().RaycastAll(start, d, results, d.Magnitude(), layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    return PhysicsWorld::Current().OverlapCircle(center, radius, layerMask);
}

int Physics2D::OverlapCircleAll(Vector2 center, float radius, std::span<Ref<Collider2D>> results,
                                uint32_t layerMask) {
    return PhysicsWorld::Current().OverlapCircleAll(center, radius, results, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, uint32_t layerMask) {
    return PhysicsWorld::Current().OverlapBox(center, size, angle, layerMask);
}

int Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                             uint32_t layerMask) {
    return PhysicsWorld::Current().OverlapBoxAll(center, size, angle, results, layerMask);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}
uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return PhysicsWorld::Current().GetLayerCollisionMask(layer);
}
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    PhysicsWorld::Current().SetLayerCollisionMask(layer, mask);
}
void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    PhysicsWorld::Current().IgnoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return PhysicsWorld::Current().GetIgnoreCollision(a, b);
}
void Physics2D::SyncTransforms() {
    PhysicsWorld::Current().SyncTransforms();
}

// ---------------------------------------------------------------- hits and collisions

GameObject* RaycastHit2D::GameObject() const {
    // The collider's GameObject() gives a reference, so a null collider has to be caught before
    // the call.
    return collider ? &collider->GameObject() : nullptr;
}
Transform* RaycastHit2D::Transform() const {
    return collider ? &collider->Transform() : nullptr;
}
Rigidbody2D* RaycastHit2D::Rigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

GameObject* Collision2D::GameObject() const {
    return collider ? &collider->GameObject() : nullptr;
}
Rigidbody2D* Collision2D::Rigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

} // namespace Host
