#pragma once
#include "game/play/foundation/mono_base.hpp"

// The end of a level. The first "Player" to enter ends it: the controls go off, the next
// level is unlocked and the win popup follows.
class Finish : public Pelmora::MonoBase {
public:
    // World-completing levels: the new highest level after finishing the last of a world.
    static bool IsWorldEnd(int newMaxLevel);
    bool Finished() const { return finished_; }

protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;

private:
    bool finished_ = false;
};

// A death zone: a "Player" entering it dies.
class AreaDeath : public Pelmora::MonoBase {
protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};

// A check point: it notices the "Player" and does nothing more.
class CheckPoint : public Pelmora::MonoBase {
public:
    Host::Ref<Host::Transform> Point;

protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};
