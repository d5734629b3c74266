#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Host {

class GameObject;

// Told when the world pose of a watched transform changes: its own move, an ancestor's, or a
// new parent. Physics watches the transforms of its colliders and bodies and syncs only those.
class PoseObserver {
public:
    virtual void OnPoseChanged() = 0;

protected:
    ~PoseObserver() = default;
};

enum class Space { World, Self };

// Position, rotation about z (degrees) and scale of a scene object, with its parent and
// ordered children. World values are derived from the parent chain on demand.
class Transform final : public Object {
public:
    explicit Transform(Host::GameObject& owner) : owner_(&owner) {}

    Host::GameObject& GameObject() const { return *owner_; }

    // Local pose
    Vector3 LocalPosition() const { return localPosition_; }
    void LocalPosition(Vector3 p);
    float LocalRotation() const { return Mathf::Repeat360(localRotation_); }
    void LocalRotation(float degrees);
    Vector3 LocalScale() const { return localScale_; }
    void LocalScale(Vector3 s);

    // World pose
    Vector3 Position() const;
    void Position(Vector3 p);
    // Rotation about z in degrees, in [0, 360).
    float Rotation() const;
    void Rotation(float degrees);
    Vector3 LossyScale() const;

    void SetPositionAndRotation(Vector3 p, float degrees);
    // Moves by `delta` in world space, or in the object's own space (its rotation, not its scale).
    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(float degrees);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformDirection(Vector2 local) const; // rotation only
    Vector2 InverseTransformDirection(Vector2 world) const;
    Vector2 Right() const { return TransformDirection({1, 0}); }
    Vector2 Up() const { return TransformDirection({0, 1}); }

    // Hierarchy
    Transform* Parent() const { return parent_; }
    // Keeps the world pose unless `worldPositionStays` is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    Transform* Find(std::string_view childName) const; // direct children; "a/b" walks down
    Transform* Root();
    bool IsChildOf(const Transform& other) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Room for `count` children without allocating, for objects that take children in play
    // (a platform its riders).
    void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(std::max(count, 0))); }

    // Set on every change of this pose or an ancestor's; cleared by whoever consumes it.
    bool HasChanged() const { return changed_; }
    void ClearChanged() { changed_ = false; }
    // Counts every change of the world pose of this object (its own or an ancestor's).
    uint64_t PoseVersion() const { return poseVersion_; }
    // Process-wide count of parent changes of any transform.
    static uint64_t HierarchyEpoch() { return hierarchyEpoch_; }

    // Observers are told of every change of this world pose until removed; an observer must
    // remove itself before it dies. Adding the same observer twice adds it once.
    void AddPoseObserver(PoseObserver& observer);
    void RemovePoseObserver(PoseObserver& observer);

private:
    friend class GameObject;
    friend class Engine;
    void MarkChanged();
    void DetachFromParent();

    Host::GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    bool changed_ = true;
    uint64_t poseVersion_ = 1;
    // A transform carries a collider and a body at most, as a rule: those two are kept inline,
    // so switching a pooled object's collider on for the first time allocates nothing.
    std::array<PoseObserver*, 2> poseObservers_{};
    uint8_t poseObserverCount_ = 0;
    std::vector<PoseObserver*> morePoseObservers_;
    static inline uint64_t hierarchyEpoch_ = 0;
};

} // namespace Host
