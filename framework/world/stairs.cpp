/*
 * Turns a two-point edge collider into numbered steps and decides which foot rays may meet them.
 * Init derives the ends, the slope direction and the step size and sets valid_; without that,
 * positions have no step and every ray passes through. IgnoreCollision needs both ShouldStartClimb
 * and ShouldStartDescent to agree. Each asks MovementRule first, then judges by mount type, step,
 * vertical input and facing.
 */
#include "framework/world/stairs.hpp"

#include <cmath>

#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "framework/input/input.hpp"
#include "framework/movements/ground/ground_movement_stairs.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

namespace Kinetra {

HOST_REGISTER(Stairs, "Kinetra::Stairs", HOST_BASE(Platform), HOST_ORDER(-400), HOST_FIELD(stepCount),
              HOST_FIELD(ignoreColliderDistance), HOST_FIELD(topMountType), HOST_FIELD(bottomMountType));

void Stairs::Init() {
    // Cleared first, so an Init that fails leaves the stairs ignored even if an earlier one
    // succeeded.
    valid_ = false;
    auto* edge = GetComponent<Host::EdgeCollider2D>();
    if (!edge || edge->PointCount() != 2) {
        Host::Log::Warning("Stairs are expected to consist of an edge collider with two points");
        Platform::Init();
        return;
    }
    // Points and offset are local to the collider; transforming their sum brings the object's
    // position, rotation and scale into the step size.
    const Host::Vector3 a3 = Transform().TransformPoint(
        {edge->Points()[0].x + edge->Offset().x, edge->Points()[0].y + edge->Offset().y, 0});
    const Host::Vector3 b3 = Transform().TransformPoint(
        {edge->Points()[1].x + edge->Offset().x, edge->Points()[1].y + edge->Offset().y, 0});
    const Host::Vector2 a{a3.x, a3.y}, b{b3.x, b3.y};
    // Sorting by x makes step 1 the leftmost, whichever way the edge was drawn.
    leftPoint = a.x <= b.x ? a : b;
    rightPoint = a.x <= b.x ? b : a;
    float height = 0;
    if (rightPoint.y < leftPoint.y) {
        stepDirection = -1;
        height = leftPoint.y - rightPoint.y;
    } else if (rightPoint.y > leftPoint.y) {
        stepDirection = 1;
        height = rightPoint.y - leftPoint.y;
    } else {
        Host::Log::Warning("The stairs collider doesn't look to define a valid set of stiars, both points "
                           "have the same y value");
    }
    if (stepCount <= 0) {
        Host::Log::Warning("Stairs need at least one step; they are ignored");
    } else if (height > 0) {
        // The height is positive for both slopes, with its sign kept in stepDirection. Ends at
        // (0,0) and (4,2) with 4 steps give a step of 1 by 0.5.
        stepSize = {(rightPoint.x - leftPoint.x) / static_cast<float>(stepCount),
                    height / static_cast<float>(stepCount)};
        // An upright edge has width 0, which GetStepForPosition would divide by.
        if (stepSize.x > 0)
            valid_ = true;
        else
            Host::Log::Warning("Stairs need a step width above zero; they are ignored");
    }
    Platform::Init();
}

int Stairs::GetStepForPosition(Host::Vector3 p) const {
    if (!valid_ || p.x < leftPoint.x || p.x > rightPoint.x) return -1;
    // With the left end at 0 and a width of 1, x 2.3 gives step 3. Exactly at the left end ceil
    // gives 0, which is raised to 1; the upper clamp catches rounding at the right end.
    const int k = static_cast<int>(std::ceil((p.x - leftPoint.x) / stepSize.x));
    return k < 1 ? 1 : (k > stepCount ? stepCount : k);
}

Host::Vector2 Stairs::GetPositionForStep(int k) const {
    const float fk = static_cast<float>(k);
    Host::Vector2 p = leftPoint + Host::Vector2{fk * stepSize.x, fk * stepSize.y * stepDirection};
    // Going down to the right, a tread is level with its left edge, one step above the point
    // computed. From (0,2) with steps of 1 by 0.5, step 1 comes to (0.5, 2).
    if (stepDirection < 0) p.y += stepSize.y;
    p.x -= stepSize.x / 2;
    return p;
}

bool Stairs::IgnoreCollision(Character* character, BasicRaycast* ray) {
    if (Platform::IgnoreCollision(character, ray)) return true;
    if (!valid_ || !character || !ray || ray->RaycastType() != RaycastType::FOOT) return true;
    // Only feet close to the character's centre line meet the stairs; those farther out pass
    // through.
    if (std::fabs(ray->WorldExtent().x - character->Transform().Position().x) >= ignoreColliderDistance)
        return true;
    // At either end one of the two tests passes on position alone, so the other decides. On a
    // middle step a character that isn't yet on the stairs fails both, unless a mount type is
    // ALWAYS.
    return !ShouldStartClimb(character) || !ShouldStartDescent(character);
}

namespace {

// The first three mounting rules, shared by both ends: 1 pass, 0 fail, -1 undecided.
int MovementRule(Character* c) {
    Movement* active = c->ActiveMovement();
    // A character already using the stairs keeps them on any step, whatever it presses or faces.
    if (dynamic_cast<GroundMovement_Stairs*>(active)) return 1;
    if (active && active->Family() == MovementFamily::AIR) return c->Velocity().y < 0 ? 1 : 0;
    return -1;
}

int Vertical(Character* c) {
    return c->Input() ? c->Input()->VerticalAxisDigital() : 0;
}

} // namespace

bool Stairs::ShouldStartClimb(Character* c) {
    if (const int r = MovementRule(c); r != -1) return r == 1;
    if (bottomMountType == StairCollisionType::ALWAYS) return true;
    const int k = GetStepForPosition(c->Transform().Position());
    // This is the top end, where there is nothing to climb, so the decision is left to
    // ShouldStartDescent.
    if ((k == stepCount && stepDirection > 0) || (k == 1 && stepDirection < 0)) return true;
    const int v = Vertical(c);
    // Holding down refuses the climb even for WALK_DIRECTION, so the character can walk past the
    // foot of the stairs.
    if (v == -1) return false;
    const int facing = c->LastFacedDirection();
    // On stairs rising to the right, this means standing on step 1 and facing right.
    const bool facingUp =
        (k == 1 && stepDirection > 0 && facing == 1) || (k == stepCount && stepDirection < 0 && facing == -1);
    if (!facingUp) return false;
    if (bottomMountType == StairCollisionType::WALK_DIRECTION) return true;
    return v == 1;
}

bool Stairs::ShouldStartDescent(Character* c) {
    if (const int r = MovementRule(c); r != -1) return r == 1;
    if (topMountType == StairCollisionType::ALWAYS) return true;
    const int k = GetStepForPosition(c->Transform().Position());
    // The bottom end, where ShouldStartClimb decides instead.
    if ((k == stepCount && stepDirection < 0) || (k == 1 && stepDirection > 0)) return true;
    const int v = Vertical(c);
    if (v == 1) return false;
    const int facing = c->LastFacedDirection();
    const bool facingDown =
        (k == 1 && stepDirection < 0 && facing == 1) || (k == stepCount && stepDirection > 0 && facing == -1);
    if (!facingDown) return false;
    // With WALK_DIRECTION, facing downhill at the top is enough; the remaining mount type also
    // needs down to be pressed.
    return topMountType == StairCollisionType::WALK_DIRECTION || v == -1;
}

} // namespace Kinetra
