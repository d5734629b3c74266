#pragma once
#include <vector>

#include "framework/core/animation_state.hpp"
#include "framework/world/parent_on_stand_platform.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class SpecialMovement_Rail;

enum class RailMoveType : int32_t { AUTOMATIC = 0, LEFT_RIGHT = 1, UP_DOWN = 2, FOLLOW_CURVE = 3 };

// A cart that runs along a polyline of waypoints with a speed of its own: it accelerates while
// driven, coasts down while not, is slowed uphill and sped up downhill (never sent back), and
// stops at both ends. An AUTOMATIC rail shuttles end to end once a character locked on; the
// other kinds are driven by the locked character's input. The direction of travel follows the
// sign of the speed, so a cart reversed mid-segment runs back along its own segment. A rail
// with fewer than two waypoints logs an error and never moves.
class RailPlatform : public ParentOnStandPlatform {
public:
    static constexpr float MaxDistanceForNextWayPoint = 0.05f;

    std::vector<Host::Vector2> waypoints;
    float moveSpeed = 0;
    float acceleration = 0;
    float deceleration = 0;
    float slopeAccelerationBoost = 0;
    RailMoveType moveType = RailMoveType::AUTOMATIC;
    bool allowJump = false;
    int requiredActionButton = -1;
    Kinetra::AnimationState idleState = Kinetra::AnimationState::RAIL_IDLE;
    Kinetra::AnimationState movingState = Kinetra::AnimationState::RAIL_MOVE;
    int facingDirection = 1;

    float currentSpeed = 0;
    int currentAutoDirection = 0;
    int currentWaypointLeft = 0;
    int currentWaypointRight = 1;
    int hasReachedEnd = -1;
    Host::Ref<Kinetra::Character> character;

    void Init() override;
    void UnParent(IMob* mob) override;
    void DoMove() override;
    virtual Kinetra::AnimationState AnimationState() const {
        return MoveDirection() != 0 ? movingState : idleState;
    }
    virtual int GetFollowCurveDirection() const;
    virtual void NextWaypoint(int direction);
    virtual bool CheckForActivate(Character* character, SpecialMovement_Rail* railMovement);
    int MoveDirection() const;

    // The follow-curve rule on the two angles (degrees): 1 within 33 of each other, -1 beyond
    // 147, 0 between (both bounds included in the 0).
    static int FollowCurveDirectionForAngles(float segmentAngle, float stickAngle);

private:
    bool usable_ = false;
};

} // namespace Kinetra
