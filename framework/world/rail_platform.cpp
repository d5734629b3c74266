/*
 * Drives a cart along a polyline of waypoints at a speed it keeps between frames. DoMove takes a
 * direction from MoveDirection, turns it into a change of currentSpeed, and turns that speed into
 * a step along the current segment. The segment is a pair of neighbouring indices,
 * currentWaypointLeft and currentWaypointRight, which NextWaypoint shifts together, while
 * hasReachedEnd tells whether the cart is held at the start (-1), at the far end (1) or at neither
 * (0). Init must run first, because usable_ stays false until then; CheckForActivate then supplies
 * the character whose input drives the cart, and UnParent lets it go.
 */
#include "framework/world/rail_platform.hpp"

#include <cmath>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/input.hpp"
#include "framework/movements/special/special_movement_rail.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(RailPlatform, "Kinetra::RailPlatform", HOST_BASE(ParentOnStandPlatform), HOST_ORDER(-400),
              HOST_FIELD(waypoints), HOST_FIELD(moveSpeed), HOST_FIELD(acceleration),
              HOST_FIELD(deceleration), HOST_FIELD(slopeAccelerationBoost), HOST_FIELD(moveType),
              HOST_FIELD(allowJump), HOST_FIELD(requiredActionButton), HOST_FIELD(idleState),
              HOST_FIELD(movingState), HOST_FIELD(facingDirection));

namespace {

// Degrees per radian: acos and sin work in radians, while the angles passed around here are in
// degrees.
constexpr float kDegrees = 57.29577951308232f;

// A zero vector comes back as zero instead of being divided by its length, so a cart exactly on
// the waypoint ahead gets no direction rather than NaN.
Host::Vector2 Unit(Host::Vector2 v) {
    const float m = v.Magnitude();
    return m > 0 ? v * (1 / m) : Host::Vector2{0, 0};
}

// Degrees between +x and v, negative when `negative`.
float AngleFromX(Host::Vector2 v, bool negative) {
    const float m = v.Magnitude();
    if (m <= 0) return 0;
    float c = v.x / m;
    // Rounding can push the ratio just outside -1 to 1, where acos answers NaN.
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    const float a = std::acos(c) * kDegrees;
    return negative ? -a : a;
}

} // namespace

void RailPlatform::Init() {
    ParentOnStandPlatform::Init();
    CheckUnitScale(*this, kMovingPlatformScaleError);
    // The starting segment uses indices 0 and 1, so with fewer waypoints DoMove and
    // GetFollowCurveDirection would read past the vector.
    usable_ = waypoints.size() >= 2;
    if (!usable_) Host::Log::Error("A RailPlatform needs at least two waypoints; it will not move");
}

void RailPlatform::UnParent(IMob* mob) {
    ParentOnStandPlatform::UnParent(mob);
    // Only the driver's own departure frees the rail; another rider stepping off leaves the driver
    // in control.
    if (mob && mob == static_cast<IMob*>(character.Get())) character.Reset();
}

// 1 means towards later waypoints and -1 towards earlier ones, whichever way the line runs on
// screen. Without a character or its input the driven kinds answer 0 and the cart coasts, but
// AUTOMATIC doesn't ask for a character and keeps shuttling after its rider has left.
int RailPlatform::MoveDirection() const {
    Character* c = character.Get();
    Kinetra::Input* in = c ? c->Input() : nullptr;
    switch (moveType) {
    case RailMoveType::AUTOMATIC:
        return currentAutoDirection;
    case RailMoveType::LEFT_RIGHT:
        return in ? in->HorizontalAxisDigital() : 0;
    case RailMoveType::UP_DOWN:
        return in ? in->VerticalAxisDigital() : 0;
    case RailMoveType::FOLLOW_CURVE:
        return GetFollowCurveDirection();
    }
    return 0;
}

int RailPlatform::FollowCurveDirectionForAngles(float segmentAngle, float stickAngle) {
    // With the stick straight up at 90, a segment at 60 differs by 30 and gives 1, while a segment
    // at 45 differs by 45 and gives 0, so the cart coasts.
    const float delta = std::fabs(segmentAngle - stickAngle);
    if (delta < 33) return 1;
    if (delta > 147) return -1;
    return 0;
}

int RailPlatform::GetFollowCurveDirection() const {
    Character* c = character.Get();
    Kinetra::Input* in = c ? c->Input() : nullptr;
    // AngleFromX answers 0 for a zero vector, which would read as a stick pushed right, so a stick
    // at rest is turned away first.
    if (!in || !usable_ || (in->HorizontalAxisDigital() == 0 && in->VerticalAxisDigital() == 0)) return 0;
    const Host::Vector2 L = waypoints[static_cast<size_t>(currentWaypointLeft)];
    const Host::Vector2 R = waypoints[static_cast<size_t>(currentWaypointRight)];
    // acos yields only 0 to 180, so the sign is supplied separately: by the fall of the segment
    // here, by the digital vertical axis for the stick below.
    const float a = AngleFromX(R - L, R.y < L.y);
    const float b = AngleFromX({in->HorizontalAxis(), in->VerticalAxis()}, in->VerticalAxisDigital() != 1);
    return FollowCurveDirectionForAngles(a, b);
}

void RailPlatform::DoMove() {
    if (!usable_) return;
    const float dt = TimeManager::FrameTime();
    const Host::Vector3 p3 = Transform().Position();
    const Host::Vector2 P{p3.x, p3.y};
    Host::Vector2 L = waypoints[static_cast<size_t>(currentWaypointLeft)];
    Host::Vector2 R = waypoints[static_cast<size_t>(currentWaypointRight)];
    const int m = MoveDirection();

    // 1. Speed: input drives the speed only.
    if (m == 1) {
        // A cart still rolling backwards gains speed by acceleration as well: with acceleration 8
        // and a frame of 0.1, -2 becomes -1.2. A cart above moveSpeed, as after a downhill run, is
        // braked down to it by deceleration instead of being cut at once.
        if (currentSpeed <= moveSpeed)
            currentSpeed = std::fmin(currentSpeed + acceleration * dt, moveSpeed);
        else
            currentSpeed = std::fmax(currentSpeed - deceleration * dt, moveSpeed);
        // Driving away from the start lifts its stop. A stop at the far end is kept, so step 4
        // goes on holding a cart that is pushed against it.
        if (hasReachedEnd != 1) hasReachedEnd = 0;
    } else if (m == -1) {
        if (currentSpeed >= -moveSpeed)
            currentSpeed = std::fmax(currentSpeed - acceleration * dt, -moveSpeed);
        else
            currentSpeed = std::fmin(currentSpeed + deceleration * dt, -moveSpeed);
        if (hasReachedEnd != -1) hasReachedEnd = 0;
    } else if (currentSpeed > 0) {
        // The clamp at 0 keeps a coasting cart from braking itself into reverse.
        currentSpeed = std::fmax(currentSpeed - deceleration * dt, 0.0f);
    } else if (currentSpeed < 0) {
        currentSpeed = std::fmin(currentSpeed + deceleration * dt, 0.0f);
    }

    // 2. Slope: slows to a stop, never sends back.
    if (slopeAccelerationBoost != 0 && currentSpeed != 0) {
        const float theta = AngleFromX(R - L, R.y < L.y);
        // A segment rising to the right has a positive sine. At 30 degrees, with boost 10 and a
        // frame of 0.1, 0.5 is taken off: 3 becomes 2.5 uphill, and -3 becomes -3.5 downhill.
        const float next = currentSpeed - std::sin(theta / kDegrees) * dt * slopeAccelerationBoost;
        // A result that reaches or crosses zero becomes 0. A cart with no speed skips this block,
        // so a slope alone doesn't set it rolling.
        currentSpeed = (next > 0) == (currentSpeed > 0) && next != 0 ? next : 0.0f;
    }

    // The way ahead follows the sign of the speed.
    Host::Vector2 u;
    float d = 0;
    if (currentSpeed > 0) {
        u = Unit(R - P);
        d = (R - P).Magnitude();
    } else if (currentSpeed < 0) {
        // u points away from the left waypoint; the negative step below is what carries the cart
        // back towards it.
        u = Unit(P - L);
        d = (P - L).Magnitude();
    }

    // 3. Step, keeping what lies beyond the waypoint ahead.
    const float s = currentSpeed * dt;
    // Both parts keep the sign of the speed. With 0.2 to go, a step of 0.5 splits into 0.2 and
    // 0.3, and a step of -0.5 into -0.2 and -0.3.
    float step = s, leftover = 0;
    if (currentSpeed > 0 && s > d) {
        step = d;
        leftover = s - d;
    } else if (currentSpeed < 0 && -s > d) {
        step = -d;
        leftover = s + d;
    }

    // 4. An end stops the cart.
    if ((currentSpeed < 0 && hasReachedEnd == -1) || (currentSpeed > 0 && hasReachedEnd == 1))
        currentSpeed = 0;

    // 5.
    Transform().Translate({u.x * step, u.y * step, 0}, Host::Space::Self);

    // 6.
    if (d > MaxDistanceForNextWayPoint) return;

    // 7. Arrival.
    const int last = static_cast<int>(waypoints.size()) - 1;
    // d was measured before the move, so a cart that reaches the waypoint from farther off changes
    // segment on the next frame.
    if (currentSpeed > 0) {
        // Snapping removes the rounding error or small gap left at an end, and z is kept. Inner
        // waypoints need no snap, because u is taken afresh from the cart's own position.
        if (currentWaypointRight == last) Transform().Position({R.x, R.y, Transform().Position().z});
        NextWaypoint(1);
    } else if (currentSpeed < 0) {
        if (currentWaypointLeft == 0) Transform().Position({L.x, L.y, Transform().Position().z});
        NextWaypoint(-1);
    }

    // 8. The rest of the step runs on along the new segment.
    if (leftover != 0 && hasReachedEnd == 0) {
        const Host::Vector3 q3 = Transform().Position();
        const Host::Vector2 Q{q3.x, q3.y};
        // NextWaypoint has moved the indices, so the ends are read again; the old ones would aim
        // the rest of the step at the waypoint just passed.
        L = waypoints[static_cast<size_t>(currentWaypointLeft)];
        R = waypoints[static_cast<size_t>(currentWaypointRight)];
        const Host::Vector2 w = leftover > 0 ? Unit(R - Q) : Unit(Q - L);
        Transform().Translate({w.x * leftover, w.y * leftover, 0}, Host::Space::Self);
    }
}

// Both indices move together, so the right one stays one above the left and both stay inside the
// vector. With four waypoints the pair 1 and 2 becomes 2 and 3; the next call with 1 finds the end
// and stops the cart instead.
void RailPlatform::NextWaypoint(int direction) {
    const int last = static_cast<int>(waypoints.size()) - 1;
    bool atEnd = false;
    if (direction == 1) {
        if (currentWaypointRight != last) {
            ++currentWaypointLeft;
            ++currentWaypointRight;
        } else {
            hasReachedEnd = 1;
            currentSpeed = 0;
            if (moveType == RailMoveType::AUTOMATIC) currentAutoDirection = -1;
            atEnd = true;
        }
    } else if (direction == -1) {
        if (currentWaypointLeft != 0) {
            --currentWaypointLeft;
            --currentWaypointRight;
        } else {
            hasReachedEnd = -1;
            currentSpeed = 0;
            if (moveType == RailMoveType::AUTOMATIC) currentAutoDirection = 1;
            atEnd = true;
        }
    }
    if (atEnd && automaticDeactivation == PlatformDeactivationType::DEACTIVATE_ON_EXTENT) {
        // An AUTOMATIC cart has already been turned round here, so it sets off the other way once
        // activated again.
        Activated(false);
        OnPlatformDeactivated(character.Get());
    }
}

// A refusal also drops a character accepted earlier, which leaves an input-driven cart to coast.
bool RailPlatform::CheckForActivate(Character* c, SpecialMovement_Rail* railMovement) {
    if (!railMovement || !railMovement->ShouldBeAttachedToRail(this)) {
        character.Reset();
        return false;
    }
    character = c;
    // Only a rail without a direction is given one, so locking on again doesn't turn a shuttle
    // that is under way.
    if (moveType == RailMoveType::AUTOMATIC && currentAutoDirection == 0) currentAutoDirection = 1;
    return true;
}

} // namespace Kinetra
