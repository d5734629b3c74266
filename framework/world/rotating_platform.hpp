#pragma once
#include "framework/world/parent_on_stand_platform.hpp"

namespace Kinetra {

// Turns about its own position at rotationSpeed degrees per second while activated; riders
// turn with it, and no wall movement takes control on it.
class RotatingPlatform : public ParentOnStandPlatform {
public:
    float rotationSpeed = 0;

    void Init() override;
    void DoMove() override;
    bool SkipMovement(Character* character, Movement* movement) override;
};

// Falls fallDelay seconds (scaled engine time) after the first landing: as a dynamic body
// when fallAsRigidbody, otherwise only by raising Fired for its listeners. It falls once.
class FallingPlatform : public Platform {
public:
    float fallDelay = 0;
    bool fallAsRigidbody = false;
    bool timerHasStarted = false;

    void Init() override;
    bool CustomCollide(PlatformCollisionArgs& args) override;
    void Parent(IMob* mob) override;

private:
    Host::Routine Fall();
};

enum class ConveyorType : int32_t { DIRECT_TRANSLATE = 0, SET_SPEED = 1, ADD_SPEED_AS_FORCE = 2 };

// Carries what stands on it and moves it along x at every collide message of its feet.
class ConveyerPlatform : public Platform {
public:
    float speed = 0;
    ConveyorType mode = ConveyorType::DIRECT_TRANSLATE;

    bool CustomCollide(PlatformCollisionArgs& args) override;
    bool SkipMovement(Character* character, Movement* movement) override;
    virtual void DoMove(IMob* mob);
};

} // namespace Kinetra
