/*
 * Keeps the settings of the 2D colliders and passes changes on to the physics core. Enabling a
 * collider repairs its settings and then registers it; while `core_` is null, setters only store
 * the value and nothing is forwarded. Each shape reports itself to a ShapeSink in local
 * coordinates, and Bounds feeds that description to a BoundsSink to get the world box straight
 * from the transform.
 */
#include "host/physics/collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/detail/physics_core.hpp"
#include "host/physics/physics_world.hpp"

namespace Host {
HOST_REGISTER(Host::Collider2D, "Host::Collider2D", Self::RegisterFields(b));
HOST_REGISTER(Host::BoxCollider2D, "Host::BoxCollider2D", HOST_BASE(Host::Collider2D),
              Self::RegisterFields(b));
HOST_REGISTER(Host::CircleCollider2D, "Host::CircleCollider2D", HOST_BASE(Host::Collider2D),
              Self::RegisterFields(b));
HOST_REGISTER(Host::EdgeCollider2D, "Host::EdgeCollider2D", HOST_BASE(Host::Collider2D),
              Self::RegisterFields(b));
} // namespace Host

namespace Host {
namespace {

// Computes the world box of the shapes, placed the way the physics world places them.
class BoundsSink final : public ShapeSink {
public:
    // Copies the pose once, so a sink serves a single query and does not follow later moves.
    explicit BoundsSink(const Transform& t) : pos_(t.Position().XY()), angle_(t.Rotation()) {
        Vector3 s = t.LossyScale();
        scale_ = {s.x, s.y};
    }
    // Takes all four corners because rotation can make any of them the outermost: a 2 by 2 box
    // turned by 45 degrees reaches about 1.41 from its center on each axis.
    void Box(Vector2 center, Vector2 size) override {
        const Vector2 h = size * 0.5f;
        for (Vector2 corner :
             {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}})
            Extend(Place(center + corner));
    }
    void Circle(Vector2 center, float radius) override {
        const Vector2 c = Place(center);
        // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5 with
        // scale (2, -3) gives 1.5.
        const float r = std::fabs(radius) * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
        Extend(c - Vector2{r, r});
        Extend(c + Vector2{r, r});
    }
    void Edge(Vector2 a, Vector2 b) override {
        Extend(Place(a));
        Extend(Place(b));
    }
    // With no shape reported, as for an edge with fewer than two points, the box shrinks to the
    // object's position.
    Bounds2D Result() const { return any_ ? bounds_ : Bounds2D{pos_, pos_}; }

private:
    Vector2 Place(Vector2 local) const {
        // Scale comes before rotation; the other order would skew shapes whose scale differs
        // between the axes.
        return pos_ + Host::Rotate({local.x * scale_.x, local.y * scale_.y}, angle_);
    }
    void Extend(Vector2 p) {
        // The first point sets both corners, so the box is not stretched to include the origin.
        if (!any_) {
            bounds_ = {p, p};
            any_ = true;
            return;
        }
        bounds_.min = {std::min(bounds_.min.x, p.x), std::min(bounds_.min.y, p.y)};
        bounds_.max = {std::max(bounds_.max.x, p.x), std::max(bounds_.max.y, p.y)};
    }
    Vector2 pos_;
    float angle_;
    Vector2 scale_;
    Bounds2D bounds_;
    bool any_ = false;
};

// An empty list passes, which lets an edge collider have no shape.
bool AllFinite(const std::vector<Vector2>& points) {
    return std::all_of(points.begin(), points.end(), [](Vector2 p) { return Mathf::IsFinite(p); });
}

} // namespace

// ---------------------------------------------------------------- Collider2D

Collider2D::Collider2D() : id_(detail::NextPhysicsId()) {
    fixtures_.reserve(1); // built when first switched on, maybe mid-play (a pooled shot)
}

Collider2D::~Collider2D() {
    if (core_) core_->RemoveCollider(*this, false);
    // The world is looked up through the engine because `core_` can be null here, as with a
    // collider that is not registered; the engine may have no world either.
    if (hasIgnores_)
        if (auto* world = GameObject().GetEngine().FindService<PhysicsWorld>())
            world->Core().ForgetIgnores(*this);
}

void Collider2D::RegisterFields(ClassBuilder<Collider2D>& b) {
    b.Field("offset", &Collider2D::offset_);
    b.Field("isTrigger", &Collider2D::isTrigger_);
}

void Collider2D::OnPoseChanged() {
    if (core_) core_->PoseChanged(*this);
}

void Collider2D::OnEnable() {
    // Must come before AddCollider: loaded fields bypass the setters and their checks, and the
    // core should only see finite values.
    ValidateSettings();
    PhysicsWorld::Of(GameObject().GetEngine()).Core().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (core_) core_->RemoveCollider(*this, true);
}

void Collider2D::WarnNonFinite(const char* what) const {
    Log::Warning(ClassName() + ": ignored a non-finite " + what + " on '" + GameObject().Name() + "'");
}

// Overrides call this base version first, since the offset is stored here.
void Collider2D::ValidateSettings() {
    if (!Mathf::IsFinite(offset_)) {
        WarnNonFinite("offset");
        offset_ = {};
    }
}

void Collider2D::Offset(Vector2 offset) {
    // A bad value leaves the old offset in place, whereas ValidateSettings falls back to the
    // default.
    if (!Mathf::IsFinite(offset)) return WarnNonFinite("offset");
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::IsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (core_) core_->TriggerChanged(*this);
}

void Collider2D::ShapeChanged() {
    if (core_) core_->ShapeChanged(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (!core_) return nullptr;
    // `body_` is kept by the core and may lag behind recent changes, so the core is synced before
    // it is read.
    core_->Sync();
    return body_;
}

Bounds2D Collider2D::Bounds() const {
    BoundsSink sink(Transform());
    DescribeShape(sink);
    return sink.Result();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return core_ && core_->OverlapPoint(*this, point);
}

// ---------------------------------------------------------------- shapes

void BoxCollider2D::RegisterFields(ClassBuilder<BoxCollider2D>& b) {
    b.Field("size", &BoxCollider2D::size_);
}

void BoxCollider2D::Size(Vector2 size) {
    // Only finiteness is checked; zero and negative sizes are stored as given.
    if (!Mathf::IsFinite(size)) return WarnNonFinite("size");
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::ValidateSettings() {
    Collider2D::ValidateSettings();
    if (!Mathf::IsFinite(size_)) {
        WarnNonFinite("size");
        // Repeats the member's initial value in the header; the two should change together.
        size_ = {1, 1};
    }
}

void BoxCollider2D::DescribeShape(ShapeSink& sink) const {
    sink.Box(Offset(), size_);
}

void CircleCollider2D::RegisterFields(ClassBuilder<CircleCollider2D>& b) {
    b.Field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::Radius(float radius) {
    // A negative radius is accepted, and BoundsSink uses its absolute value.
    if (!std::isfinite(radius)) return WarnNonFinite("radius");
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::ValidateSettings() {
    Collider2D::ValidateSettings();
    if (!std::isfinite(radius_)) {
        WarnNonFinite("radius");
        radius_ = 0.5f;
    }
}

void CircleCollider2D::DescribeShape(ShapeSink& sink) const {
    sink.Circle(Offset(), radius_);
}

void EdgeCollider2D::RegisterFields(ClassBuilder<EdgeCollider2D>& b) {
    b.Field("points", &EdgeCollider2D::points_);
}

void EdgeCollider2D::Points(std::vector<Vector2> points) {
    if (!AllFinite(points)) return WarnNonFinite("point");
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::ValidateSettings() {
    Collider2D::ValidateSettings();
    if (!AllFinite(points_)) {
        WarnNonFinite("point");
        // One bad point replaces the whole list, since removing just that point would join its
        // neighbors into a different shape.
        points_ = {{-0.5f, 0.0f}, {0.5f, 0.0f}};
    }
}

void EdgeCollider2D::DescribeShape(ShapeSink& sink) const {
    const Vector2 o = Offset();
    // Starting at 1 makes n points give n - 1 segments, and none for an empty list. The default
    // points with offset (0, 1) give one segment from (-0.5, 1) to (0.5, 1).
    for (size_t i = 1; i < points_.size(); ++i)
        sink.Edge(points_[i - 1] + o, points_[i] + o);
}

} // namespace Host
