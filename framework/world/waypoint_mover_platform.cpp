/*
 * Carries a platform along a list of waypoints. Each DoMove call waits out a pause or steps toward
 * the current waypoint, and on arrival calls NextWaypoint and loads the pause timer. NextWaypoint
 * picks the next index by move type and may deactivate the platform.
 */
#include "framework/world/waypoint_mover_platform.hpp"

#include <algorithm>

#include "framework/core/time_manager.hpp"
#include "host/core/registry.hpp"
#include "host/platform/random.hpp"

namespace Kinetra {

HOST_REGISTER(WaypointMoverPlatform, "Kinetra::WaypointMoverPlatform", HOST_BASE(ParentOnStandPlatform),
              HOST_ORDER(-400), HOST_FIELD(waypoints), HOST_FIELD(moveSpeed), HOST_FIELD(pauseTime),
              HOST_FIELD(moveType));

void WaypointMoverPlatform::Init() {
    ParentOnStandPlatform::Init();
    CheckUnitScale(*this, kMovingPlatformScaleError);
}

void WaypointMoverPlatform::DoMove() {
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) return;
    // A finished one-off journey leaves the index at count. This test must precede the range reset
    // below, which would send the platform back to the first waypoint.
    if (moveType == WaypointMoveType::ONE_OFF && currentWaypoint >= count) return;
    if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = 0;
    if (pauseTimer > 0) {
        pauseTimer -= TimeManager::FrameTime();
        return;
    }
    const Host::Vector3 p = Transform().Position();
    const Host::Vector2 target = waypoints[static_cast<size_t>(currentWaypoint)];
    const Host::Vector2 offset = target - Host::Vector2{p.x, p.y};
    const float d = offset.Magnitude();
    if (d > 0) {
        // Capping the step at d prevents overshoot: at speed 5, a 0.1 frame and 0.3 to go, it
        // moves 0.3, not 0.5.
        const Host::Vector2 step = offset.Normalized() * std::min(moveSpeed * TimeManager::FrameTime(), d);
        Transform().Position({p.x + step.x, p.y + step.y, p.z});
    }
    // d was measured before this frame's step, so a step that lands on the waypoint from further
    // off counts as arrival on the next moving frame.
    if (d <= MaxDistanceForNextWayPoint) {
        Transform().Position({target.x, target.y, p.z});
        NextWaypoint();
        pauseTimer = pauseTime;
    }
}

void WaypointMoverPlatform::NextWaypoint() {
    const int count = static_cast<int>(waypoints.size());
    const bool extentStops = automaticDeactivation == PlatformDeactivationType::DEACTIVATE_ON_EXTENT;
    switch (moveType) {
    case WaypointMoveType::ONE_OFF:
        ++currentWaypoint;
        if (currentWaypoint >= count) Activated(false);
        break;
    case WaypointMoveType::PING_PONG:
        if (count < 2) return; // one waypoint: stay on it
        // With three waypoints the index runs 0, 1, 2, 1, 0. The index still advances when the
        // platform is deactivated at an end, so it already points back along the path.
        if ((pingPongDir > 0 && currentWaypoint >= count - 1) || (pingPongDir < 0 && currentWaypoint <= 0)) {
            pingPongDir = -pingPongDir;
            if (extentStops) Activated(false);
        }
        currentWaypoint += pingPongDir;
        break;
    case WaypointMoveType::LOOP:
        ++currentWaypoint;
        if (currentWaypoint >= count) {
            currentWaypoint = 0;
            if (extentStops) Activated(false);
        }
        break;
    case WaypointMoveType::RANDOM: {
        if (count < 2) return; // one waypoint: stay on it
        int pick = GameObject().GetEngine().Service<Host::Random>().Range(0, count);
        // A repeat of the current waypoint is swapped for a neighbour: 2 becomes 1, and 0 becomes
        // 1.
        if (pick == currentWaypoint) pick = pick == 0 ? 1 : pick - 1;
        currentWaypoint = pick;
        break;
    }
    }
}

} // namespace Kinetra
