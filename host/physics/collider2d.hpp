#pragma once
#include <cstdint>
#include <vector>

#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/registry.hpp"
#include "host/core/transform.hpp"

class b2Body;
class b2Fixture;

namespace Host {

class Rigidbody2D;
namespace detail {
class PhysicsCore;
}

// An axis-aligned box in world space.
struct Bounds2D {
    Vector2 min, max;
    Vector2 Center() const { return (min + max) * 0.5f; }
    Vector2 Size() const { return max - min; }
    Vector2 Extents() const { return (max - min) * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Receives the shapes of a collider in its object's own space, offset applied, before the
// object's scale; the physics world scales, rotates and places them.
class ShapeSink {
public:
    virtual void Box(Vector2 center, Vector2 size) = 0;
    virtual void Circle(Vector2 center, float radius) = 0;
    virtual void Edge(Vector2 a, Vector2 b) = 0;

protected:
    ~ShapeSink() = default;
};

// Base of the 2D colliders. A collider moves with the nearest enabled Rigidbody2D on its own
// object or an ancestor; without one it is static (and still follows its object when code
// moves it). Queries see it while it is enabled on an active object.
class Collider2D : public Component, private PoseObserver {
public:
    Collider2D();
    ~Collider2D() override;

    Vector2 Offset() const { return offset_; }
    void Offset(Vector2 offset);
    bool IsTrigger() const { return isTrigger_; }
    void IsTrigger(bool trigger);

    // The body this collider moves with; nullptr when it is static or not enabled.
    Rigidbody2D* AttachedRigidbody() const;
    // The world box around the shape, from the object's pose (also while disabled).
    Bounds2D Bounds() const;
    // Whether a world point lies inside the shape; edges have no inside; false while disabled.
    bool OverlapPoint(Vector2 point) const;

    // Stable across the collider's life, increasing in creation order; orders reports and
    // query results.
    uint32_t PhysicsId() const { return id_; }

    virtual void DescribeShape(ShapeSink& sink) const = 0;

    static void RegisterFields(ClassBuilder<Collider2D>& b);

protected:
    void OnEnable() final;
    void OnDisable() final;
    // Called by the setters of derived classes after a shape setting changed.
    void ShapeChanged();
    // Replaces non-finite loaded settings by their defaults, with a warning.
    virtual void ValidateSettings();
    void WarnNonFinite(const char* what) const;

private:
    friend class detail::PhysicsCore;
    void OnPoseChanged() override;

    Vector2 offset_{};
    bool isTrigger_ = false;

    // Physics state, kept by the world this collider is registered with.
    uint32_t id_;
    detail::PhysicsCore* core_ = nullptr;
    Rigidbody2D* body_ = nullptr; // the body it moves with; nullptr when static
    b2Body* b2body_ = nullptr;    // the Box2D body holding its fixtures
    bool ownsB2Body_ = false;     // a static body of its own
    bool built_ = false;
    bool poseQueued_ = false; // in the world's list of colliders to sync
    bool writeBackSynced_ = false;
    bool hasIgnores_ = false;
    int cachedLayer_ = 0;
    std::vector<b2Fixture*> fixtures_;
    uint64_t syncedVersion_ = 0;
    Vector2 relPosition_{}; // the collider object's pose in its body's frame
    float relAngle_ = 0;    // degrees
    Vector2 relScale_{1, 1};
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    void Size(Vector2 size);

    void DescribeShape(ShapeSink& sink) const override;
    static void RegisterFields(ClassBuilder<BoxCollider2D>& b);

protected:
    void ValidateSettings() override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return radius_; }
    void Radius(float radius);

    void DescribeShape(ShapeSink& sink) const override;
    static void RegisterFields(ClassBuilder<CircleCollider2D>& b);

protected:
    void ValidateSettings() override;

private:
    float radius_ = 0.5f;
};

// A chain of two-sided segments through its points (local space); fewer than two points
// make no shape.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return points_; }
    // Keeps the old points (with a warning) when any new one is not finite.
    void Points(std::vector<Vector2> points);
    int PointCount() const { return static_cast<int>(points_.size()); }

    void DescribeShape(ShapeSink& sink) const override;
    static void RegisterFields(ClassBuilder<EdgeCollider2D>& b);

protected:
    void ValidateSettings() override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace Host
