#pragma once
#include "game/play/foundation/mono_base.hpp"

// The end of a level. The first "Player" to enter ends it: the music stops, the controls and
// the path camera go off, the next level is unlocked and the win popup follows.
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
