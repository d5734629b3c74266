/*
 * Implements a rigid body that works with or without a simulated b2Body. Settings and velocities
 * live in the component's fields; while b2body_ exists, setters pass velocities and gravity scale
 * on to it and the velocity getters read from it. Enabling checks the settings and adds the body
 * to its engine's PhysicsCore; disabling or destruction removes it. Pose getters call Sync first,
 * so they see moves just made by code. Plain forces only add up in the pending fields, while
 * impulses act at once.
 */
#include "host/physics/rigidbody2d.hpp"

#include <cmath>

#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/detail/physics_core.hpp"
#include "host/physics/physics_world.hpp"

namespace Host {
HOST_REGISTER(Host::Rigidbody2D, "Host::Rigidbody2D", Self::RegisterFields(b));
} // namespace Host

namespace Host {
namespace {
bool ValidType(RigidbodyType2D t) {
    return t == RigidbodyType2D::Dynamic || t == RigidbodyType2D::Kinematic || t == RigidbodyType2D::Static;
}
// The z part of the 3D cross product, positive when b points counter-clockwise from a. An arm of
// (1, 0) and a force of (0, 2) give a torque of 2.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
} // namespace

using detail::FromB2;
using detail::ToB2;

Rigidbody2D::Rigidbody2D() : id_(detail::NextPhysicsId()) {
    colliders_.reserve(2); // joined when first switched on, maybe mid-play (a pooled shot)
}

Rigidbody2D::~Rigidbody2D() {
    if (core_) core_->RemoveBody(*this);
}

// Member pointers reach the fields directly, past the setters and their checks, which is why
// OnEnable runs ValidateSettings.
void Rigidbody2D::RegisterFields(ClassBuilder<Rigidbody2D>& b) {
    b.Field("bodyType", &Rigidbody2D::bodyType_);
    b.Field("gravityScale", &Rigidbody2D::gravityScale_);
    b.Field("mass", &Rigidbody2D::mass_);
    b.Field("freezeRotation", &Rigidbody2D::freezeRotation_);
}

void Rigidbody2D::OnPoseChanged() {
    if (core_) core_->PoseChanged(*this);
}

void Rigidbody2D::OnEnable() {
    // Must come before AddBody, so that the core starts from a known body type, a finite gravity
    // scale and a mass above 0.
    ValidateSettings();
    // Uses the object's own engine, which need not be the current one.
    PhysicsWorld::Of(GameObject().GetEngine()).Core().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (core_) core_->RemoveBody(*this);
}

bool Rigidbody2D::CheckFinite(bool ok, const char* what) const {
    if (!ok)
        Log::Warning("Host::Rigidbody2D: ignored a non-finite " + std::string(what) + " on '" +
                     GameObject().Name() + "'");
    return ok;
}

void Rigidbody2D::ValidateSettings() {
    if (!ValidType(bodyType_)) {
        Log::Warning("Host::Rigidbody2D: unknown body type " + std::to_string(static_cast<int>(bodyType_)) +
                     " on '" + GameObject().Name() + "'; it is dynamic");
        bodyType_ = RigidbodyType2D::Dynamic;
    }
    if (!CheckFinite(std::isfinite(gravityScale_), "gravity scale")) gravityScale_ = 1;
    // The negated comparison also catches NaN, and isfinite is needed for infinity. So 0, -2, NaN
    // and infinity all become 1.
    if (!std::isfinite(mass_) || !(mass_ > 0)) {
        Log::Warning("Host::Rigidbody2D: a mass must be a finite value above 0 on '" + GameObject().Name() +
                     "'; it is 1");
        mass_ = 1;
    }
}

void Rigidbody2D::BodyType(RigidbodyType2D type) {
    if (!ValidType(type)) {
        Log::Warning("Host::Rigidbody2D: ignored an unknown body type on '" + GameObject().Name() + "'");
        return;
    }
    if (type == bodyType_) return;
    bodyType_ = type;
    if (core_) core_->BodyTypeChanged(*this);
}

void Rigidbody2D::IsKinematic(bool kinematic) {
    BodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::Velocity() const {
    // The simulation changes the velocity by itself, so velocity_ can be out of date while a
    // b2Body exists.
    return b2body_ ? FromB2(b2body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::Velocity(Vector2 velocity) {
    if (!CheckFinite(Mathf::IsFinite(velocity), "velocity")) return;
    velocity_ = velocity;
    if (b2body_) b2body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    return b2body_ ? b2body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::AngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(std::isfinite(degreesPerSecond), "angular velocity")) return;
    angularVelocity_ = degreesPerSecond;
    if (b2body_) b2body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::GravityScale(float scale) {
    if (!CheckFinite(std::isfinite(scale), "gravity scale")) return;
    gravityScale_ = scale;
    if (b2body_) {
        b2body_->SetGravityScale(scale);
        // SetGravityScale does not wake a body, so one asleep at scale 0 would keep hanging after
        // a change to 1.
        b2body_->SetAwake(true);
    }
}

void Rigidbody2D::Mass(float mass) {
    if (!CheckFinite(std::isfinite(mass), "mass")) return;
    if (!(mass > 0)) {
        Log::Warning("Host::Rigidbody2D: ignored a mass of " + std::to_string(mass) + " on '" +
                     GameObject().Name() + "': it must be above 0");
        return;
    }
    mass_ = mass;
    if (core_) core_->ApplyMass(*this);
}

void Rigidbody2D::FreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (core_) core_->FreezeRotationChanged(*this);
}

Vector2 Rigidbody2D::Position() const {
    // Sync comes before the b2body_ test because a body that is not yet synced may have no b2Body
    // until then.
    if (core_) core_->Sync();
    return b2body_ ? FromB2(b2body_->GetPosition()) : Transform().Position().XY();
}

float Rigidbody2D::Rotation() const {
    if (core_) core_->Sync();
    return b2body_ ? Mathf::Repeat360(b2body_->GetAngle() * Mathf::Rad2Deg) : Transform().Rotation();
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    if (core_) core_->Sync();
    return b2body_ ? FromB2(b2body_->GetWorldCenter()) : Transform().Position().XY();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!CheckFinite(Mathf::IsFinite(force), "force")) return;
    if (mode == ForceMode2D::Force) {
        // Calls made before a step add up: (1, 0) and (2, 0) leave (3, 0) pending.
        pendingForce_ += force;
        return;
    }
    if (core_) core_->Sync();
    // `true` wakes the body, since Box2D drops an impulse on a sleeping one. With no b2Body the
    // change is impulse over mass: (6, 0) on a mass of 2 adds (3, 0) to velocity_.
    if (b2body_)
        b2body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else if (bodyType_ == RigidbodyType2D::Dynamic)
        velocity_ += force / mass_;
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    if (!CheckFinite(Mathf::IsFinite(force), "force")) return;
    AddForce(Host::Rotate(force, Rotation()), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode, Space space) {
    if (!CheckFinite(Mathf::IsFinite(force) && Mathf::IsFinite(point), "force")) return;
    if (space == Space::Self) {
        const float r = Rotation(); // syncs the body first
        force = Host::Rotate(force, r);
        point = Position() + Host::Rotate(point, r);
    }
    // WorldCenterOfMass syncs, so b2body_ is up to date below even for Space::World. The point
    // must be in world space by now.
    const Vector2 arm = point - WorldCenterOfMass();
    if (mode == ForceMode2D::Force) {
        // A force off the centre equals the same force through the centre plus a torque of arm
        // cross force.
        pendingForce_ += force;
        pendingTorque_ += Cross(arm, force);
        return;
    }
    if (b2body_)
        b2body_->ApplyLinearImpulse(ToB2(force), ToB2(point), true);
    else if (bodyType_ == RigidbodyType2D::Dynamic)
        velocity_ += force / mass_;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!CheckFinite(std::isfinite(torque), "torque")) return;
    if (mode == ForceMode2D::Force)
        pendingTorque_ += torque;
    else if (b2body_)
        b2body_->ApplyAngularImpulse(torque, true);
}

bool Rigidbody2D::IsSleeping() const {
    return b2body_ && !b2body_->IsAwake();
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities of a body put to sleep, so Velocity() then reads 0.
    if (b2body_) b2body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (b2body_) b2body_->SetAwake(true);
}

void Rigidbody2D::ResetForSpawn() {
    velocity_ = {};
    angularVelocity_ = 0;
    pendingForce_ = {};
    pendingTorque_ = 0;
    if (b2body_) {
        b2body_->SetLinearVelocity(b2Vec2_zero);
        b2body_->SetAngularVelocity(0);
        // Setting zero velocities does not wake a body, so one that fell asleep before it was
        // pooled would hang where it spawns.
        if (b2body_->GetType() != b2_staticBody) b2body_->SetAwake(true);
    }
}

} // namespace Host
