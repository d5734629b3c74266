#pragma once
#include <array>

#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Host {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal; // from the other collider toward the receiving one
};

// What a solid contact report tells the receiving side. Exit reports carry no contact points.
struct Collision2D {
    static constexpr int kMaxContacts = 4;

    Ref<Collider2D> collider;    // the other collider
    Ref<Collider2D> ownCollider; // the receiving side's collider
    Vector2 normal;              // from the other collider toward the receiving one
    Vector2 relativeVelocity; // the other body's velocity minus the receiving body's, when the contact began
    int contactCount = 0;
    std::array<ContactPoint2D, kMaxContacts> contacts{};

    // The other collider's object and body (nullptr for a static collider).
    Host::GameObject* GameObject() const;
    Rigidbody2D* Rigidbody() const;
};

} // namespace Host
