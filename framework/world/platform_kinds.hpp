#pragma once
#include "framework/core/animation_state.hpp"
#include "framework/platforms/platform.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

// Small platform kinds, each changing one operation of the platform contract.

// Only characters on its depth layer meet it.
class DepthPlatform : public Platform {
public:
    int zLayer = 0;
    bool IgnoreCollision(Character* character, BasicRaycast* ray) override;
};

// A depth platform on which no air movement takes control while the character's slope
// rotation is maxJumpAngle or steeper either way.
class LoopPlatform : public DepthPlatform {
public:
    float maxJumpAngle = 30;
    bool SkipMovement(Character* character, Movement* movement) override;
};

// Moves a mob whose feet touch it to the depth layer of its direction of travel; never carries.
class DepthSwitchPlatform : public Platform {
public:
    int movingRightLayer = 0;
    int movingLeftLayer = 0;
    bool CustomCollide(PlatformCollisionArgs& args) override;
};

// Lets chosen ray types through. It only checks its collider when created: it gathers no
// conditions and never activates itself.
class IgnoreColliderPlatform : public Platform {
public:
    bool ignoreFeet = false;
    bool ignoreHead = false;
    bool ignoreLeft = false;
    bool ignoreRight = false;
    void Init() override;
    bool IgnoreCollision(Character* character, BasicRaycast* ray) override;
};

// Open (passed through) while activated.
class TrapdoorPlatform : public Platform {
public:
    bool IgnoreCollision(Character* character, BasicRaycast* ray) override;
};

// Writes a debug line for every collide message and does nothing else.
class PlatformLogger : public Platform {
public:
    bool Collide(PlatformCollisionArgs& args) override;
};

// Data for the targeted special movement: the animation, the place and the facing it needs.
class SpecialMovementPlatform : public Platform {
public:
    Kinetra::AnimationState movement = Kinetra::AnimationState::IDLE;
    Host::Vector3 targetPosition;
    int requiredFacingDirection = 0;
};

} // namespace Kinetra
