#pragma once
// A crowd of characters walking and jumping on a long flat floor, each driven by its own
// scripted input: the digital ground movement, the variable-height jump through the air
// wrapper, box rays (three feet, three a side, two on the head). Every character follows the
// same rules with its own timing, so the crowd never moves in step, and the script reads only
// the character's own frame count and position, so a replay is the same frame for frame.
#include <cstdint>
#include <vector>

#include "framework/core/movement/air_movement.hpp"
#include "framework/core/base_collisions.hpp"
#include "framework/core/character.hpp"
#include "framework/core/gravity.hpp"
#include "framework/movements/air/air_movement_variable.hpp"
#include "framework/movements/ground/ground_movement_digital.hpp"
#include "host/core/engine.hpp"
#include "host/physics/collider2d.hpp"
#include "support/character_fixture.hpp"

namespace TestSupport {

enum class CrowdFloor {
    Tiles, // one 1x1 box per unit of length
    Box    // one box over the whole length
};

inline constexpr int kCrowdFloorLength = 400; // the floor spans x 0..400, its top at y = 1
inline constexpr float kCrowdFloorTop = 1;
inline constexpr float kCrowdTurnMargin = 4; // characters turn back this far from the ends

// A scripted input that writes the next frame's axis and jump button at the end of each frame:
// it walks one way for `turnPeriod` frames, then the other, and turns back near the ends of the
// floor; it presses jump every `jumpPeriod` frames and holds it for `jumpHold` frames (0: a tap).
struct CrowdInput : ScriptedInput {
    int frame = 0;
    int direction = 1;
    int turnPeriod = 200;
    int turnPhase = 0;
    int jumpPeriod = 80;
    int jumpPhase = 0;
    int jumpHold = 0;

    // Sets the axis and jump button for the current frame.
    void Script() {
        if ((frame + turnPhase) % turnPeriod == 0) direction = -direction;
        const float x = Transform().Position().x;
        if (x > static_cast<float>(kCrowdFloorLength) - kCrowdTurnMargin) direction = -1;
        if (x < kCrowdTurnMargin) direction = 1;
        horizontal = static_cast<float>(direction);
        const int k = (frame + jumpPhase) % jumpPeriod;
        if (k == 0) {
            jump = Kinetra::ButtonState::DOWN;
        } else if (k <= jumpHold) {
            jump = Kinetra::ButtonState::HELD;
        } else if (k == jumpHold + 1) {
            jump = Kinetra::ButtonState::UP;
        } else {
            jump = Kinetra::ButtonState::NONE;
        }
    }
    void OnLateUpdate() override {
        ScriptedInput::OnLateUpdate();
        ++frame;
        Script();
    }
};

struct CrowdMember {
    Host::GameObject* object = nullptr;
    Kinetra::Character* character = nullptr;
    CrowdInput* input = nullptr;
};

// The floor: the top at y = 1 over x 0..400, as 400 unit boxes or as one box.
inline void BuildCrowdFloor(Host::Engine& engine, CrowdFloor floor) {
    engine.BeginBatch();
    if (floor == CrowdFloor::Tiles) {
        for (int i = 0; i < kCrowdFloorLength; ++i) {
            auto& o = engine.CreateObject("Tile");
            o.Transform().Position({static_cast<float>(i) + 0.5f, 0.5f, 0});
            o.AddComponent<Host::BoxCollider2D>().Size({1, 1});
        }
    } else {
        auto& o = engine.CreateObject("Floor");
        o.Transform().Position({static_cast<float>(kCrowdFloorLength) / 2, 0.5f, 0});
        o.AddComponent<Host::BoxCollider2D>().Size({static_cast<float>(kCrowdFloorLength), 1});
    }
    engine.EndBatch();
}

// Character `index` of a crowd: feet on the floor at `x`, its script's timing from its index.
inline CrowdMember MakeCrowdMember(Host::Engine& engine, int index, float x) {
    CrowdMember m;
    engine.BeginBatch();
    auto& o = engine.CreateObject("Walker");
    o.Transform().Position({x, kCrowdFloorTop + 0.8f, 0});
    m.input = &o.AddComponent<CrowdInput>();
    m.input->direction = index % 2 == 0 ? 1 : -1;
    m.input->turnPeriod = 180 + (index % 7) * 23;
    m.input->turnPhase = (index * 37) % m.input->turnPeriod;
    m.input->jumpPeriod = 60 + (index % 5) * 13;
    m.input->jumpPhase = (index * 17) % m.input->jumpPeriod;
    m.input->jumpHold = (index % 4) * 5;
    o.AddComponent<Kinetra::Gravity>().gravity = -30;
    o.AddComponent<Kinetra::BaseCollisions>();
    m.character = &o.AddComponent<Kinetra::Character>();
    m.character->input = m.input;
    AddBoxRays(*m.character);
    o.AddComponent<Kinetra::GroundMovement_Digital>();
    auto& air = o.AddComponent<Kinetra::AirMovement>();
    air.MovementType("AirMovement_Variable");
    air.MovementData(Kinetra::AirMovement_Variable::DefaultMovementData());
    engine.EndBatch();
    m.object = &o;
    m.input->Script(); // the first frame's input
    return m;
}

// The floor and `count` characters spread evenly along it between the turning points.
inline std::vector<CrowdMember> BuildCrowd(Host::Engine& engine, CrowdFloor floor, int count) {
    BuildCrowdFloor(engine, floor);
    std::vector<CrowdMember> crowd;
    crowd.reserve(static_cast<size_t>(count));
    const float first = kCrowdTurnMargin + 1;
    const float span = static_cast<float>(kCrowdFloorLength) - 2 * first;
    for (int i = 0; i < count; ++i) {
        const float x = first + span * static_cast<float>(i) / static_cast<float>(count > 1 ? count - 1 : 1);
        crowd.push_back(MakeCrowdMember(engine, i, x));
    }
    return crowd;
}

} // namespace TestSupport
