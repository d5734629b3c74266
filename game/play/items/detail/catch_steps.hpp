#pragma once
// What the pickups do once caught, shared by every item class.

namespace Host {
class Component;
class Transform;
} // namespace Host

namespace Pelmora::detail {

// A second touch in the same step (or of an item already given back) takes nothing.
bool Gone(const Host::Component& item);

// Back to its pool; an item placed in a level is simply deactivated.
void GiveBack(Host::Component& item);
void DestroyObject(Host::Component& item);
// Adds to the score counter, with the points floating up at `at`.
void AddScore(int score, Host::Transform* at);
// Spawns the follower template `name` where the item stands and sets it after the hero.
void SendFollower(const char* name, Host::Component& item);

} // namespace Pelmora::detail
