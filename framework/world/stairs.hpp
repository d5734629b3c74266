#pragma once
#include "framework/platforms/platform.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

enum class StairCollisionType : int32_t { ALWAYS = 0, WALK_DIRECTION = 1, WALK_DIRECTION_PLUS_UP_DOWN = 2 };

// An edge of two points divided into stepCount steps. Only feet meet it, only close to the
// character's middle and only under the mounting rules at its two ends. Stairs with no step
// width, no step height or no steps count as absent: every ray passes and no step is found.
class Stairs : public Platform {
public:
    int stepCount = 5;
    float ignoreColliderDistance = 0.25f;
    StairCollisionType topMountType = StairCollisionType::ALWAYS;
    StairCollisionType bottomMountType = StairCollisionType::ALWAYS;
    Host::Vector2 stepSize;
    float stepDirection = 0;
    Host::Vector2 leftPoint, rightPoint;

    Host::Vector2 StepSize() const { return stepSize; }
    float StepDirection() const { return stepDirection; }
    int LastStep() const { return stepCount; }
    // The step whose tread covers p.x (the right edge belongs to the step), or -1 off the stairs.
    int GetStepForPosition(Host::Vector3 position) const;
    // The middle of the tread of step k.
    Host::Vector2 GetPositionForStep(int step) const;
    bool Valid() const { return valid_; }

    void Init() override;
    bool IgnoreCollision(Character* character, BasicRaycast* ray) override;
    virtual bool ShouldStartClimb(Character* character);
    virtual bool ShouldStartDescent(Character* character);

private:
    bool valid_ = false;
};

} // namespace Kinetra
