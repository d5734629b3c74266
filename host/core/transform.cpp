/*
 * Keeps a tree of local poses and works out world poses by walking the parent chain at each
 * request, with no cached world values. Changes of pose end in MarkChanged, which flags the
 * transform and its whole subtree and tells their observers. World setters convert into the
 * parent's space and hand over to the local setters, which refuse non-finite values. Reparenting
 * writes the local fields directly, so that one notification covers the whole move.
 */
#include "host/core/transform.hpp"

#include <algorithm>

#include "host/core/game_object.hpp"
#include "host/core/log.hpp"

namespace Host {

// Setting an unchanged value also lands here and counts as a change. The loops walk the live
// lists, so OnPoseChanged must not add or remove observers or reparent transforms in this branch.
void Transform::MarkChanged() {
    changed_ = true;
    ++poseVersion_;
    for (uint8_t i = 0; i < poseObserverCount_; ++i) poseObservers_[i]->OnPoseChanged();
    for (PoseObserver* o : morePoseObservers_) o->OnPoseChanged();
    for (auto* c : children_) c->MarkChanged();
}

void Transform::AddPoseObserver(PoseObserver& observer) {
    const auto inlineEnd = poseObservers_.begin() + poseObserverCount_;
    if (std::find(poseObservers_.begin(), inlineEnd, &observer) != inlineEnd ||
        std::find(morePoseObservers_.begin(), morePoseObservers_.end(), &observer) != morePoseObservers_.end())
        return;
    // The overflow list is used only while the inline slots are full, which keeps notification in
    // the order of adding.
    if (poseObserverCount_ < poseObservers_.size() && morePoseObservers_.empty())
        poseObservers_[poseObserverCount_++] = &observer;
    else
        morePoseObservers_.push_back(&observer);
}

void Transform::RemovePoseObserver(PoseObserver& observer) {
    const auto inlineEnd = poseObservers_.begin() + poseObserverCount_;
    if (auto it = std::find(poseObservers_.begin(), inlineEnd, &observer); it != inlineEnd) {
        // Keep the order of notification: shift the rest down and refill from the overflow.
        std::move(it + 1, inlineEnd, it);
        --poseObserverCount_;
        // Refilling keeps the inline slots full while the overflow holds anything: with A, B
        // inline and C, D beyond, removing A leaves B, C inline and D beyond.
        if (!morePoseObservers_.empty()) {
            poseObservers_[poseObserverCount_++] = morePoseObservers_.front();
            morePoseObservers_.erase(morePoseObservers_.begin());
        }
        return;
    }
    morePoseObservers_.erase(std::remove(morePoseObservers_.begin(), morePoseObservers_.end(), &observer),
                             morePoseObservers_.end());
}

void Transform::LocalPosition(Vector3 p) {
    if (!Mathf::IsFinite(p)) {
        Log::Warning("Transform: ignored a non-finite position on '" + owner_->Name() + "'");
        return;
    }
    localPosition_ = p;
    MarkChanged();
}

void Transform::LocalRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Warning("Transform: ignored a non-finite rotation on '" + owner_->Name() + "'");
        return;
    }
    localRotation_ = Mathf::Repeat360(degrees);
    MarkChanged();
}

void Transform::LocalScale(Vector3 s) {
    if (!Mathf::IsFinite(s)) {
        Log::Warning("Transform: ignored a non-finite scale on '" + owner_->Name() + "'");
        return;
    }
    localScale_ = s;
    MarkChanged();
}

// Applies scale, then rotation, then position at each level up to the root. With scale 2, rotation
// 180 and position (5, 0), the point (1, 0) becomes (2, 0), (-2, 0) and then (3, 0). Host:: is
// needed because the member Rotate hides the free function.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_) {
        Vector2 scaled{p.x * t->localScale_.x, p.y * t->localScale_.y};
        Vector2 r = Host::Rotate(scaled, t->localRotation_);
        p = Vector3{r.x + t->localPosition_.x, r.y + t->localPosition_.y, p.z * t->localScale_.z + t->localPosition_.z};
    }
    return p;
}

// Undoes TransformPoint from the root down, each level in reverse order: position, rotation,
// scale. An axis scaled by 0 has no inverse and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector2 d{p.x - localPosition_.x, p.y - localPosition_.y};
    Vector2 r = Host::Rotate(d, -localRotation_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(p.z - localPosition_.z, localScale_.z)};
}

Vector2 Transform::TransformDirection(Vector2 local) const { return Host::Rotate(local, Rotation()); }
Vector2 Transform::InverseTransformDirection(Vector2 world) const { return Host::Rotate(world, -Rotation()); }

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::Position(Vector3 p) {
    // Tested before the conversion, because a parent scale of 0 would turn a non-finite coordinate
    // into 0 and let it past the test in LocalPosition.
    if (!Mathf::IsFinite(p)) {
        Log::Warning("Transform: ignored a non-finite position on '" + owner_->Name() + "'");
        return;
    }
    LocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

float Transform::Rotation() const {
    float r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
    return Mathf::Repeat360(r);
}

void Transform::Rotation(float degrees) { LocalRotation(parent_ ? degrees - parent_->Rotation() : degrees); }

// Multiplies axis by axis and leaves rotation out, so it is exact only while rotations do not mix
// unequal axes. Under a parent scaled (2, 1), a child turned by 90 degrees still reports (2, 1).
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::SetPositionAndRotation(Vector3 p, float degrees) {
    Rotation(degrees);
    Position(p);
}

void Transform::Translate(Vector3 delta, Space space) {
    if (space == Space::Self) {
        Vector2 d = TransformDirection({delta.x, delta.y});
        delta = {d.x, d.y, delta.z};
    }
    Position(Position() + delta);
}

void Transform::Rotate(float degrees) { LocalRotation(localRotation_ + degrees); }

// The first sibling with a matching name wins. An empty path gives this transform itself, and a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->owner_->Name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// The index counts in the list without this transform: moving A to 2 in A, B, C first leaves B, C
// and then gives B, C, A.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// Leaves the local pose untouched and notifies nobody; SetParent does both afterwards.
void Transform::DetachFromParent() {
    if (!parent_) return;
    ++hierarchyEpoch_;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform: cannot parent '" + owner_->Name() + "' under its own descendant");
        return;
    }
    // Read while the old parent is still attached; after the detach these calls would give the
    // local pose.
    Vector3 wp = Position();
    float wr = Rotation();
    Vector3 ws = LossyScale();
    DetachFromParent();
    if (parent) {
        ++hierarchyEpoch_;
        parent_ = parent;
        parent->children_.push_back(this);
    }
    if (worldPositionStays) {
        if (parent_) {
            Vector3 ps = parent_->LossyScale();
            // Unlike InverseTransformPoint, this keeps the world scale when the parent's is 0, so
            // the object's own scale does not collapse to 0. Otherwise a world scale of 2 under a
            // parent scale of 4 becomes 0.5.
            auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
            localRotation_ = Mathf::Repeat360(wr - parent_->Rotation());
            localPosition_ = parent_->InverseTransformPoint(wp);
        } else {
            localScale_ = ws;
            localRotation_ = wr;
            localPosition_ = wp;
        }
    }
    MarkChanged();
    // Comes last, so the owner sees the new parent and the final pose together.
    owner_->OnParentChanged();
}

} // namespace Host
