#pragma once
#include <cstdint>
#include <vector>

#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/transform.hpp"
#include "host/pools/spawn_reset.hpp"
#include "host/core/registry.hpp"
#include "host/core/transform.hpp"

class b2Body;

namespace Host {

class Collider2D;
namespace detail {
class PhysicsCore;
}

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A 2D rigid body. Colliders on its object and on descendants (down to the next body) move
// with it. A dynamic body writes its pose to its object after every physics step; moving the
// object by code teleports the body before the next query or step. Angles are degrees.
class Rigidbody2D final : public Component, public SpawnResettable, private PoseObserver {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType_; }
    void BodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // Switches between kinematic and dynamic.
    void IsKinematic(bool kinematic);

    Vector2 Velocity() const;
    void Velocity(Vector2 velocity);
    float AngularVelocity() const; // degrees per second
    void AngularVelocity(float degreesPerSecond);
    float GravityScale() const { return gravityScale_; }
    void GravityScale(float scale);
    // The body's mass, kept whatever its colliders and when rotation is frozen.
    float Mass() const { return mass_; }
    void Mass(float mass);
    bool FreezeRotation() const { return freezeRotation_; }
    void FreezeRotation(bool freeze);

    // Pose of the body in the simulation (its object's pose once synced).
    Vector2 Position() const;
    float Rotation() const;
    Vector2 WorldCenterOfMass() const;

    // Forces act over the next physics step; impulses change the velocity at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // `force` in the body's own space (its rotation).
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // `force` applied at `point`, turning the body about its centre of mass. With Space::Self both
    // are in the body's own space (its position and rotation).
    void AddForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode = ForceMode2D::Force,
                            Space space = Space::World);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    // A pooled object spawned again loses its velocities and pending forces.
    void ResetForSpawn() override;

    static void RegisterFields(ClassBuilder<Rigidbody2D>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsCore;
    bool CheckFinite(bool ok, const char* what) const;
    void ValidateSettings();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool freezeRotation_ = false;

    // Kept while no simulated body exists (disabled, or not yet synced).
    Vector2 velocity_{};
    float angularVelocity_ = 0; // degrees per second
    Vector2 pendingForce_{};
    float pendingTorque_ = 0;

    void OnPoseChanged() override;

    uint32_t id_;
    detail::PhysicsCore* core_ = nullptr;
    bool poseQueued_ = false; // in the world's list of bodies to sync
    b2Body* b2body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    uint64_t syncedVersion_ = 0;
    Vector2 lastPosition_{}; // pose last written to or read from the simulation
    float lastAngle_ = 0;    // radians
};

} // namespace Host
