#pragma once
#include <vector>

#include "framework/world/parent_on_stand_platform.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

enum class WaypointMoveType : int32_t { ONE_OFF = 0, PING_PONG = 1, LOOP = 2, RANDOM = 3 };

// Travels from waypoint to waypoint at moveSpeed, resting pauseTime at each one it reaches.
// With one waypoint it stays on it; with none it rests where it is.
class WaypointMoverPlatform : public ParentOnStandPlatform {
public:
    static constexpr float MaxDistanceForNextWayPoint = 0.05f;

    std::vector<Host::Vector2> waypoints;
    float moveSpeed = 0;
    float pauseTime = 0;
    WaypointMoveType moveType = WaypointMoveType::ONE_OFF;

    float pauseTimer = 0;
    int currentWaypoint = 0;
    int pingPongDir = 1;

    void Init() override;
    void DoMove() override;
    virtual void NextWaypoint();
};

} // namespace Kinetra
