// Registration of colliders and bodies, their Box2D shapes, transform sync and the step.
#include "host/physics/detail/physics_core.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/game_object.hpp"
#include "host/core/log.hpp"

namespace Host::detail {
namespace {

constexpr float kMinExtent = 0.001f; // half extents and radii below this are raised to it
constexpr float kFriction = 0.4f;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

// Ids grow in the order they are handed out. They order colliders_, bodies_ and the sync queues,
// so the order of work follows the id and not memory addresses or the order of calls.
uint32_t nextPhysicsId = 1;

bool Finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The tolerance is relative for large values and absolute below 1: 1000 and 1000.005 are close
// (limit 0.01), 0.5 and 0.50002 are not (limit 0.00001). A NaN on either side fails the comparison
// and counts as different.
bool Close(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

// Compares angles in degrees modulo a full turn, so callers need not wrap them. 350 and -10 differ
// by 360, which fmod turns into 0: close. 179 and -179 give 358, folded to -2: not close.
bool CloseAngle(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return std::fabs(d) <= 1e-4f;
}

b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    // Dynamic leaves the switch and ends here, as would a value outside the enum.
    return b2_dynamicBody;
}

// A root has depth 0 and each parent adds one. WriteBack sorts by it to set parents before their
// children.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++d;
    return d;
}

// Turns the local shapes of a collider into fixtures on its Box2D body: scaled by the object's
// scale, then rotated and placed by the object's pose in the body's frame.
class FixtureSink final : public ShapeSink {
public:
    // The sink keeps references to the body and to the output list, so it must not outlive them;
    // CreateFixtures uses one per call. The position and angle are relative to the body, not world
    // values.
    FixtureSink(Collider2D& c, b2Body& body, Vector2 pos, float angleDeg, Vector2 scale, bool trigger,
                std::vector<b2Fixture*>& out)
        : collider_(c), body_(body), pos_(pos), angle_(angleDeg), scale_(scale), trigger_(trigger),
          out_(out) {}

    void Box(Vector2 center, Vector2 size) override {
        b2Vec2 c = Place(center);
        // A mirrored object has a negative scale, so the sign is dropped: size 2 at scale -1.5
        // gives a half extent of 1.5. The order of the arguments to max matters: with a NaN first,
        // max returns the NaN and the finite check below can catch it, while the other order would
        // hide it behind kMinExtent.
        float hx = std::max(std::fabs(size.x * scale_.x) * 0.5f, kMinExtent);
        float hy = std::max(std::fabs(size.y * scale_.y) * 0.5f, kMinExtent);
        float a = angle_ * Mathf::Deg2Rad;
        if (!Finite(c) || !std::isfinite(hx) || !std::isfinite(hy) || !std::isfinite(a)) return Reject();
        b2PolygonShape s;
        s.SetAsBox(hx, hy, c, a);
        Add(s);
    }
    void Circle(Vector2 center, float radius) override {
        b2Vec2 c = Place(center);
        // A Box2D circle can't become an ellipse, so the larger axis scale wins: radius 0.5 at
        // scale (2, -3) becomes 1.5.
        float r =
            std::max(std::fabs(radius) * std::max(std::fabs(scale_.x), std::fabs(scale_.y)), kMinExtent);
        if (!Finite(c) || !std::isfinite(r)) return Reject();
        b2CircleShape s;
        s.m_p = c;
        s.m_radius = r;
        Add(s);
    }
    void Edge(Vector2 a, Vector2 b) override {
        b2Vec2 pa = Place(a), pb = Place(b);
        if (!Finite(pa) || !Finite(pb)) return Reject();
        // Measured after scaling, so an edge that is long in local space can still drop out on a
        // strongly shrunken object. It goes without a warning, unlike a shape that is not finite.
        if ((pb - pa).LengthSquared() < b2_linearSlop * b2_linearSlop) return; // too short to collide with
        b2EdgeShape s;
        s.SetTwoSided(pa, pb);
        Add(s);
    }

private:
    // Scale comes first, then rotation, then the offset; another order would shear or shift the
    // shape. Local (1, 0) with scale (2, 1), angle 180 and offset (3, 0) goes to (2, 0), then (-2,
    // 0), then (1, 0).
    b2Vec2 Place(Vector2 local) const {
        Vector2 p = pos_ + Host::Rotate({local.x * scale_.x, local.y * scale_.y}, angle_);
        return ToB2(p);
    }
    // CreateFixture clones the shape, so the callers may pass one from their stack. The returned
    // fixture goes into the collider's list, which is what later destroys or refilters it.
    void Add(const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        // The value 1 only weighs the shapes of a body against each other by area; ApplyMass later
        // scales the total to the mass set on the body.
        def.density = trigger_ ? 0.0f : 1.0f; // triggers take no part in the mass distribution
        def.friction = kFriction;
        def.restitution = 0;
        def.isSensor = trigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
        out_.push_back(body_.CreateFixture(&def));
    }
    // Warns once per sink, so a collider with many bad edges logs one line per build, and a later
    // rebuild may log again.
    void Reject() {
        if (warned_) return;
        warned_ = true;
        Log::Warning("Physics: a shape of '" + collider_.GameObject().Name() +
                     "' is not finite; it was left out");
    }

    Collider2D& collider_;
    b2Body& body_;
    Vector2 pos_;
    float angle_;
    Vector2 scale_;
    bool trigger_;
    std::vector<b2Fixture*>& out_;
    bool warned_ = false;
};

} // namespace

uint32_t NextPhysicsId() {
    return nextPhysicsId++;
}

PhysicsCore::PhysicsCore(Engine& engine) : engine_(engine), world_(b2Vec2(0.0f, -9.81f)) {
    // All bits set: at the start no pair of layers is ignored.
    layerMasks_.fill(0xFFFFFFFFu);
    world_.SetContactFilter(this);
    world_.SetContactListener(this);
    colliders_.reserve(256);
    movedColliders_.reserve(64);
    syncingColliders_.reserve(64);
    movedBodies_.reserve(32);
    syncingBodies_.reserve(32);
    solidPairs_.reserve(64);
    triggerPairs_.reserve(64);
    scratchPairs_.reserve(64);
    queue_.reserve(128);
    immediate_.reserve(16);
    rayHits_.reserve(32);
    batchRays_.reserve(16);
    batchCandidates_.reserve(24);
    overlapHits_.reserve(32);
    moved_.reserve(32);
    pendingColliders_.reserve(64);
    pendingBodies_.reserve(32);
    bodies_.reserve(64);
}

PhysicsCore::~PhysicsCore() {
    // The engine tears objects down before its services; anything left only forgets us.
    for (Collider2D* c : colliders_) {
        // Only the pointers into the world are cleared here. The bodies and fixtures themselves
        // are freed together with world_, so destroying them one by one is not needed.
        c->Transform().RemovePoseObserver(*c);
        c->poseQueued_ = false;
        c->core_ = nullptr;
        c->b2body_ = nullptr;
        c->body_ = nullptr;
        c->fixtures_.clear();
        c->built_ = false;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->Transform().RemovePoseObserver(*rb);
        rb->poseQueued_ = false;
        rb->core_ = nullptr;
        rb->b2body_ = nullptr;
        rb->colliders_.clear();
    }
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
}

// ---------------------------------------------------------------- registration

void PhysicsCore::AddCollider(Collider2D& c) {
    // A collider belongs to one core at a time, and adding it again changes nothing. Registration
    // only queues it: its fixtures appear at the next Sync, when the bodies above it are built
    // too.
    if (c.core_) return;
    c.core_ = this;
    c.built_ = false;
    colliders_.insert(
        std::upper_bound(colliders_.begin(), colliders_.end(), &c,
                         [](const Collider2D* a, const Collider2D* b) { return a->id_ < b->id_; }),
        &c);
    pendingColliders_.push_back(&c);
    c.Transform().AddPoseObserver(c);
}

void PhysicsCore::RemoveCollider(Collider2D& c, bool report) {
    if (c.core_ != this) return;
    // Marks the end of immediate_ before EndOverlaps runs, so that DeliverImmediate gets the start
    // of what this removal adds, apart from entries that were there before.
    const size_t base = immediate_.size();
    EndOverlaps(c, report);
    DestroyShapes(c, true);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    pendingColliders_.erase(std::remove(pendingColliders_.begin(), pendingColliders_.end(), &c),
                            pendingColliders_.end());
    c.Transform().RemovePoseObserver(c);
    // poseQueued_ is true exactly while the collider is in movedColliders_, so the list is
    // searched only when needed. An entry left behind would have Sync work on a collider that is
    // no longer registered.
    if (c.poseQueued_) {
        movedColliders_.erase(std::remove(movedColliders_.begin(), movedColliders_.end(), &c), movedColliders_.end());
        c.poseQueued_ = false;
    }
    // Must be cleared before the delivery below, because AddCollider returns at once for a
    // collider that still has a core.
    c.core_ = nullptr;
    // Receivers run last: they may switch this very collider on again.
    if (report) DeliverImmediate(base);
}

void PhysicsCore::AddBody(Rigidbody2D& rb) {
    if (rb.core_) return;
    rb.core_ = this;
    bodies_.insert(
        std::upper_bound(bodies_.begin(), bodies_.end(), &rb,
                         [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->id_ < b->id_; }),
        &rb);
    pendingBodies_.push_back(&rb);
    rb.Transform().AddPoseObserver(rb);
}

void PhysicsCore::RemoveBody(Rigidbody2D& rb) {
    if (rb.core_ != this) return;
    if (b2Body* b = rb.b2body_) {
        // Box2D's velocities are saved before the body goes, so BuildBody can start from them if
        // the component is added again. The component keeps degrees per second, Box2D radians.
        rb.velocity_ = FromB2(b->GetLinearVelocity());
        rb.angularVelocity_ = b->GetAngularVelocity() * Mathf::Rad2Deg;
        // Its colliders stay enabled: they find their new body (or none) at the next sync.
        while (!rb.colliders_.empty()) {
            // DestroyShapes takes the collider out of rb.colliders_, so the loop ends by itself,
            // and a range-based loop here would be invalidated. It has to run before DestroyBody,
            // which frees the fixtures the colliders still point to. The mass is not updated since
            // the body is about to vanish.
            Collider2D* c = rb.colliders_.back();
            DestroyShapes(*c, false);
            pendingColliders_.push_back(c);
        }
        world_.DestroyBody(b);
        rb.b2body_ = nullptr;
    }
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    pendingBodies_.erase(std::remove(pendingBodies_.begin(), pendingBodies_.end(), &rb),
                         pendingBodies_.end());
    rb.Transform().RemovePoseObserver(rb);
    if (rb.poseQueued_) {
        movedBodies_.erase(std::remove(movedBodies_.begin(), movedBodies_.end(), &rb), movedBodies_.end());
        rb.poseQueued_ = false;
    }
    rb.core_ = nullptr;
}

// Sync comes first because RecreateFixtures reuses the stored body and relative pose and does not
// compute them.
void PhysicsCore::ShapeChanged(Collider2D& c) {
    Sync();
    if (c.built_) RecreateFixtures(c);
}

// The trigger flag changes the density as well as the sensor flag, so the fixtures are rebuilt and
// the body's mass spread anew instead of just switching the sensor flag.
void PhysicsCore::TriggerChanged(Collider2D& c) {
    Sync();
    if (c.built_) RecreateFixtures(c);
}

// The nearest body wins, beginning with the collider's own object and going up through the
// parents. A registered body without a b2Body is passed over, which is why Sync builds pending
// bodies before it looks for any collider's body.
Rigidbody2D* PhysicsCore::FindBody(const Collider2D& c) const {
    for (const Transform* t = &c.Transform(); t; t = t->Parent())
        for (const auto& comp : t->GameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->core_ == this && rb->b2body_)
                return rb;
    return nullptr;
}

// Reads c.body_, so that must be set first. Without a body, or with the body on the same object,
// the offset is zero and only the scale counts.
void PhysicsCore::ComputeRelative(const Collider2D& c, Vector2& pos, float& angle, Vector2& scale) const {
    const Transform& t = c.Transform();
    Vector3 s = t.LossyScale();
    scale = {s.x, s.y};
    const Rigidbody2D* rb = c.body_;
    if (!rb || &rb->Transform() == &t) {
        pos = {};
        angle = 0;
        return;
    }
    const Transform& bt = rb->Transform();
    float bodyRotation = bt.Rotation();
    // The world offset is turned back into the body's frame: a body at (1, 1) turned by 180 and a
    // collider at (3, 1) give (2, 0), then (-2, 0). The parents' scale is already part of the
    // world distance, and a Box2D body has none of its own.
    pos = Host::Rotate(t.Position().XY() - bt.Position().XY(), -bodyRotation);
    angle = t.Rotation() - bodyRotation;
}

void PhysicsCore::BuildBody(Rigidbody2D& rb) {
    Transform& t = rb.Transform();
    b2Vec2 p = ToB2(t.Position().XY());
    float a = t.Rotation() * Mathf::Deg2Rad;
    if (!Finite(p) || !std::isfinite(a)) {
        Log::Warning("Physics: the pose of '" + rb.GameObject().Name() +
                     "' is not finite; its body starts at the origin");
        p.SetZero();
        a = 0;
    }
    b2BodyDef def;
    def.type = ToB2Type(rb.bodyType_);
    def.position = p;
    def.angle = a;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.b2body_ = world_.CreateBody(&def);
    // Marks the pose as already handed over. lastPosition_ and lastAngle_ (in radians) hold what
    // Box2D was given, so WriteBack sees no movement until the simulation causes some.
    rb.syncedVersion_ = t.PoseVersion();
    rb.lastPosition_ = FromB2(p);
    rb.lastAngle_ = a;
    ApplyMass(rb);
}

// Colliders below a new body that so far moved with another body (or none) move with it now.
void PhysicsCore::AdoptSubtree(Transform& t) {
    // Only colliders whose nearest body has changed are detached; one below a closer body of its
    // own keeps it. The old body stays in the world, so its mass is spread again over the
    // colliders it has left.
    for (const auto& comp : t.GameObject().Components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get());
            c && c->core_ == this && c->built_ && FindBody(*c) != c->body_) {
            DestroyShapes(*c, true);
            pendingColliders_.push_back(c);
        }
    for (Transform* child : t.Children())
        AdoptSubtree(*child);
}

void PhysicsCore::BuildCollider(Collider2D& c) {
    Rigidbody2D* rb = FindBody(c);
    c.body_ = rb;
    if (rb) {
        c.b2body_ = rb->b2body_;
        // Tells DestroyShapes whether the b2Body goes with the collider or belongs to a
        // Rigidbody2D that may carry others.
        c.ownsB2Body_ = false;
        rb->colliders_.push_back(&c);
    } else {
        const Transform& t = c.Transform();
        b2Vec2 p = ToB2(t.Position().XY());
        float a = t.Rotation() * Mathf::Deg2Rad;
        if (!Finite(p) || !std::isfinite(a)) {
            Log::Warning("Physics: the pose of '" + c.GameObject().Name() +
                         "' is not finite; its collider stays at the origin");
            p.SetZero();
            a = 0;
        }
        // A collider without a Rigidbody2D gets a static body of its own at the object's pose. Its
        // fixtures then sit at the body's origin, and moving the object only needs SetTransform.
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = p;
        def.angle = a;
        c.b2body_ = world_.CreateBody(&def);
        c.ownsB2Body_ = true;
    }
    ComputeRelative(c, c.relPosition_, c.relAngle_, c.relScale_);
    // RefreshLayers compares against this to find the colliders whose layer has changed since.
    c.cachedLayer_ = c.GameObject().Layer();
    CreateFixtures(c);
    c.built_ = true;
    c.syncedVersion_ = c.Transform().PoseVersion();
    if (rb) ApplyMass(*rb);
}

void PhysicsCore::CreateFixtures(Collider2D& c) {
    // The sink appends to c.fixtures_, so the list has to be empty here; RecreateFixtures clears
    // it before calling.
    FixtureSink sink(c, *c.b2body_, c.relPosition_, c.relAngle_, c.relScale_, c.isTrigger_, c.fixtures_);
    c.DescribeShape(sink);
}

void PhysicsCore::RecreateFixtures(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_)
        c.b2body_->DestroyFixture(f);
    c.fixtures_.clear();
    CreateFixtures(c);
    // Box2D recomputes the mass from shape density when fixtures come and go, which overwrites the
    // mass set on the body.
    if (c.body_) ApplyMass(*c.body_);
}

// Takes a collider back to the unbuilt state but leaves it registered. A caller that wants it
// rebuilt must put it in pendingColliders_. Pass updateMass as false only when the body is going
// away as well.
void PhysicsCore::DestroyShapes(Collider2D& c, bool updateMass) {
    if (c.b2body_) {
        for (b2Fixture* f : c.fixtures_)
            c.b2body_->DestroyFixture(f);
        if (c.ownsB2Body_) {
            world_.DestroyBody(c.b2body_);
        } else if (Rigidbody2D* rb = c.body_) {
            rb->colliders_.erase(std::remove(rb->colliders_.begin(), rb->colliders_.end(), &c),
                                 rb->colliders_.end());
            if (updateMass) ApplyMass(*rb);
        }
    }
    c.fixtures_.clear();
    c.b2body_ = nullptr;
    c.body_ = nullptr;
    c.ownsB2Body_ = false;
    c.built_ = false;
}

void PhysicsCore::Refilter(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_)
        f->Refilter();
}

void PhysicsCore::RefreshLayers() {
    // The epoch makes the usual case, no layer changed anywhere, a single comparison. Unbuilt
    // colliders are skipped below because BuildCollider reads their layer itself.
    if (GameObject::LayerEpoch() == refreshedLayerEpoch_) return;
    refreshedLayerEpoch_ = GameObject::LayerEpoch();
    for (Collider2D* c : colliders_) {
        if (!c->built_) continue;
        int layer = c->GameObject().Layer();
        if (layer == c->cachedLayer_) continue;
        c->cachedLayer_ = layer;
        Refilter(*c);
    }
}

// ---------------------------------------------------------------- bodies

void PhysicsCore::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.b2body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Box2D spreads mass by shape area; keep its centre and shape of inertia, scaled to our mass.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float centerTerm = b2Dot(md.center, md.center);
    // GetMassData gives the inertia about the body's origin, so the share of the offset centre is
    // taken off, scaled apart and put back. A 2 by 1 box centred at (1, 0) has mass 2 and inertia
    // 2.833, of which 0.833 is about its centre. For mass 6, k is 3 and the result is 2.5 + 6 =
    // 8.5.
    const float shapeInertia = md.I - md.mass * centerTerm; // about the centre of mass
    // The threshold is relative to the mass, so rounding left over from the subtraction does not
    // pass for inertia. Bodies with only edges or triggers have no mass from shapes and take the
    // other branch, as do bodies with frozen rotation, whose inertia is zero.
    if (md.mass > 0 && shapeInertia > 1e-9f * md.mass) {
        float k = rb.mass_ / md.mass;
        md.I = shapeInertia * k + rb.mass_ * centerTerm;
    } else {
        if (!(md.mass > 0)) md.center.SetZero();
        md.I = 0; // no area to turn about
    }
    md.mass = rb.mass_;
    b->SetMassData(&md);
}

void PhysicsCore::BodyTypeChanged(Rigidbody2D& rb) {
    if (!rb.b2body_) return;
    // SetType also recomputes the mass from the shapes, so ApplyMass has to follow. A body not
    // built yet needs none of this, since BuildBody reads bodyType_.
    rb.b2body_->SetType(ToB2Type(rb.bodyType_));
    ApplyMass(rb);
    rb.b2body_->SetAwake(true);
}

void PhysicsCore::FreezeRotationChanged(Rigidbody2D& rb) {
    if (!rb.b2body_) return;
    rb.b2body_->SetFixedRotation(rb.freezeRotation_); // resets the mass from the shapes
    ApplyMass(rb);
}

void PhysicsCore::Gravity(Vector2 g) {
    // Sleeping bodies are not simulated and would ignore the new gravity, so the dynamic ones are
    // woken.
    world_.SetGravity(ToB2(g));
    for (Rigidbody2D* rb : bodies_)
        if (rb->b2body_ && rb->b2body_->GetType() == b2_dynamicBody) rb->b2body_->SetAwake(true);
}

// ---------------------------------------------------------------- sync and step

void PhysicsCore::PoseChanged(Collider2D& c) {
    // Only notes the change; Box2D is left alone until Sync. The flag keeps an object that moves
    // many times between two syncs to one entry.
    if (c.poseQueued_) return;
    c.poseQueued_ = true;
    movedColliders_.push_back(&c);
}

void PhysicsCore::PoseChanged(Rigidbody2D& rb) {
    if (rb.poseQueued_) return;
    rb.poseQueued_ = true;
    movedBodies_.push_back(&rb);
}

// Brings the Box2D world in line with the objects, before every step and at the start of the
// operations that need it current. Bodies come before colliders, because a collider's relative
// pose and choice of body depend on them. With nothing queued and the hierarchy unchanged it
// returns at once.
void PhysicsCore::Sync() {
    const uint64_t hierarchy = Transform::HierarchyEpoch();
    if (movedBodies_.empty() && movedColliders_.empty() && hierarchy == syncedHierarchyEpoch_ &&
        pendingBodies_.empty() && pendingColliders_.empty())
        return;

    if (!pendingBodies_.empty()) {
        std::sort(pendingBodies_.begin(), pendingBodies_.end(),
                  [](auto* a, auto* b) { return a->id_ < b->id_; });
        for (Rigidbody2D* rb : pendingBodies_)
            BuildBody(*rb);
        // A second loop, so that all pending bodies exist before any collider looks for its
        // nearest one. In a single loop a collider could settle on an upper body while a closer
        // one was still waiting.
        for (Rigidbody2D* rb : pendingBodies_)
            AdoptSubtree(rb->Transform());
        pendingBodies_.clear();
    }

    // Moved objects in id order, bodies first: the order the simulation sees them in does not
    // depend on the order they moved in.
    const bool reparented = hierarchy != syncedHierarchyEpoch_;
    // Swapping leaves movedBodies_ empty for new notifications during the loop and lets both
    // vectors keep their memory.
    syncingBodies_.swap(movedBodies_);
    std::sort(syncingBodies_.begin(), syncingBodies_.end(), [](auto* a, auto* b) { return a->id_ < b->id_; });
    for (Rigidbody2D* rb : syncingBodies_) {
        rb->poseQueued_ = false;
        if (!rb->b2body_) continue;
        const Transform& t = rb->Transform();
        const uint64_t v = t.PoseVersion();
        // Equal versions mean the pose came from WriteBack or BuildBody, so Box2D has it already.
        // Setting it again would wake the body for nothing.
        if (v == rb->syncedVersion_) continue;
        rb->syncedVersion_ = v;
        b2Vec2 p = ToB2(t.Position().XY());
        float a = t.Rotation() * Mathf::Deg2Rad;
        if (!Finite(p) || !std::isfinite(a)) continue; // the body keeps its last pose
        rb->b2body_->SetTransform(p, a);
        // SetTransform does not wake a body, and one that was moved while asleep would hang where
        // it was put.
        if (rb->b2body_->GetType() != b2_staticBody) rb->b2body_->SetAwake(true);
        rb->lastPosition_ = FromB2(p);
        rb->lastAngle_ = a;
    }
    syncingBodies_.clear();

    syncingColliders_.swap(movedColliders_);
    std::sort(syncingColliders_.begin(), syncingColliders_.end(), [](auto* a, auto* b) { return a->id_ < b->id_; });
    for (Collider2D* c : syncingColliders_) {
        c->poseQueued_ = false;
        if (!c->built_) continue;
        const Transform& t = c->Transform();
        const uint64_t v = t.PoseVersion();
        if (v == c->syncedVersion_) continue;
        // Looking for the body walks up all parents, so it is done only after the hierarchy has
        // changed. A detached collider joins pendingColliders_ and is rebuilt further down in this
        // same call.
        if (reparented && FindBody(*c) != c->body_) {
            DestroyShapes(*c, true);
            pendingColliders_.push_back(c);
            continue;
        }
        c->syncedVersion_ = v;
        Vector2 pos, scale;
        float angle;
        ComputeRelative(*c, pos, angle, scale);
        // World poses converted to the body's frame carry rounding errors. Without the tolerance a
        // collider riding on a body could be rebuilt on each move, losing its contacts every time.
        if (!Close(pos.x, c->relPosition_.x) || !Close(pos.y, c->relPosition_.y) ||
            !CloseAngle(angle, c->relAngle_) || !Close(scale.x, c->relScale_.x) ||
            !Close(scale.y, c->relScale_.y)) {
            // Stored only along with a rebuild, so the comparison is against the pose the fixtures
            // were made with. Many tiny changes therefore add up until they cross the tolerance
            // instead of slipping by one at a time.
            c->relPosition_ = pos;
            c->relAngle_ = angle;
            c->relScale_ = scale;
            RecreateFixtures(*c);
        }
        if (c->ownsB2Body_) {
            b2Vec2 p = ToB2(t.Position().XY());
            float a = t.Rotation() * Mathf::Deg2Rad;
            if (Finite(p) && std::isfinite(a)) c->b2body_->SetTransform(p, a);
        }
    }
    syncingColliders_.clear();

    if (!pendingColliders_.empty()) {
        std::sort(pendingColliders_.begin(), pendingColliders_.end(),
                  [](auto* a, auto* b) { return a->id_ < b->id_; });
        // Sorting by id has put repeated entries side by side, which is what unique needs.
        pendingColliders_.erase(std::unique(pendingColliders_.begin(), pendingColliders_.end()),
                                pendingColliders_.end());
        for (Collider2D* c : pendingColliders_)
            if (c->core_ == this && !c->built_) BuildCollider(*c);
        pendingColliders_.clear();
    }

    syncedHierarchyEpoch_ = hierarchy;
}

void PhysicsCore::ApplyPendingForces() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->b2body_;
        if (b && b->GetType() == b2_dynamicBody) {
            // The test for zero also lets a resting body sleep, because applying a force with the
            // wake flag would wake it.
            if (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0)
                b->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
            if (rb->pendingTorque_ != 0) b->ApplyTorque(rb->pendingTorque_, true);
        }
        // Cleared for every body, dynamic or not, so a force given to a kinematic body does not
        // strike later when its type changes.
        rb->pendingForce_ = {};
        rb->pendingTorque_ = 0;
    }
}

void PhysicsCore::WriteBack() {
    moved_.clear();
    for (Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->b2body_;
        if (!b || b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        const b2Vec2& p = b->GetPosition();
        // An exact comparison is right here: the last values were copied from or given to Box2D
        // unchanged, so a body that did not move matches. It spares the object a pose change and
        // its observers a notification.
        if (p.x == rb->lastPosition_.x && p.y == rb->lastPosition_.y && b->GetAngle() == rb->lastAngle_)
            continue;
        moved_.push_back(rb);
    }
    // Parents first, so a body below another body ends where its own simulation put it.
    if (moved_.size() > 1)
        std::sort(moved_.begin(), moved_.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
            // Setting a parent's pose carries its children along, so a child set first would be
            // shifted again afterwards. The id settles equal depths.
            const int da = Depth(a->Transform()), db = Depth(b->Transform());
            return da != db ? da < db : a->id_ < b->id_;
        });
    for (Rigidbody2D* rb : moved_) {
        const b2Body* b = rb->b2body_;
        const b2Vec2 p = b->GetPosition();
        const float a = b->GetAngle();
        if (!Finite(p) || !std::isfinite(a)) {
            if (!warnedNonFinitePose_)
                Log::Warning("Physics: the body of '" + rb->GameObject().Name() +
                             "' left the finite range; its object stays");
            warnedNonFinitePose_ = true;
            continue;
        }
        Transform& t = rb->Transform();
        // Noted before the object moves, since the move raises the version of the colliders below
        // it as well. A collider with a change of its own still waiting must not be marked as
        // synced afterwards, or Sync would skip that change.
        for (Collider2D* c : rb->colliders_)
            c->writeBackSynced_ = c->syncedVersion_ == c->Transform().PoseVersion();
        // The simulation has no z, so the object's own is kept. The call also queues the body
        // through PoseChanged; taking over the new version below makes the next Sync pass over it.
        t.SetPositionAndRotation(Vector3{p.x, p.y, t.Position().z}, a * Mathf::Rad2Deg);
        rb->lastPosition_ = FromB2(p);
        rb->lastAngle_ = a;
        rb->syncedVersion_ = t.PoseVersion();
        // Colliders riding this body moved with it: nothing to sync for them.
        for (Collider2D* c : rb->colliders_)
            if (c->writeBackSynced_) c->syncedVersion_ = c->Transform().PoseVersion();
    }
}

void PhysicsCore::Step(float dt) {
    Sync();
    RefreshLayers();
    // A zero, negative or non-finite step skips the simulation and keeps the pending forces for
    // the next real one. The write-back, the pair passes and the delivery still run.
    if (std::isfinite(dt) && dt > 0) {
        ApplyPendingForces();
        world_.Step(dt, kVelocityIterations, kPositionIterations);
    }
    // Comes before the delivery, so whatever runs there reads the poses of this step.
    WriteBack();
    TriggerPass();
    DiffTriggers();
    DiffSolids();
    Deliver();
}

} // namespace Host::detail
