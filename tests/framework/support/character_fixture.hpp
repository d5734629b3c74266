#pragma once
// Small headless levels for character tests: geometry from rows of characters, a character
// with a box ray layout, simple ground and air movements and a scripted input.
#include <array>
#include <string>
#include <vector>

#include "framework/core/movement/air_movement.hpp"
#include "framework/core/base_collisions.hpp"
#include "framework/core/character.hpp"
#include "framework/core/gravity.hpp"
#include "framework/core/movement/ground_movement.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "framework/input/input.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/layers.hpp"
#include "host/physics/collider2d.hpp"
#include "host/core/test_scene.hpp"

namespace TestSupport {

inline constexpr int kPassthroughLayer = 8;

// Builds static boxes from rows drawn top to bottom, one unit per character: '#' is solid
// ground (layer 0), '=' a thin one-way platform on the top of its cell (layer 8). The bottom
// row's cells span y 0..1; runs of the same character become one box.
inline void BuildRows(Host::Engine& engine, const std::vector<std::string>& rows) {
    Host::Layers::SetName(kPassthroughLayer, "Passthrough");
    const int n = static_cast<int>(rows.size());
    for (int r = 0; r < n; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        const float y = static_cast<float>(n - 1 - r);
        for (size_t c = 0; c < row.size();) {
            char ch = row[c];
            if (ch != '#' && ch != '=') {
                ++c;
                continue;
            }
            size_t end = c;
            while (end < row.size() && row[end] == ch) ++end;
            const float w = static_cast<float>(end - c);
            auto& o = engine.CreateObject(ch == '#' ? "Ground" : "OneWay");
            auto& box = o.AddComponent<Host::BoxCollider2D>();
            if (ch == '#') {
                o.Transform().Position({static_cast<float>(c) + w / 2, y + 0.5f, 0});
                box.Size({w, 1});
            } else {
                o.Layer(kPassthroughLayer);
                o.Transform().Position({static_cast<float>(c) + w / 2, y + 0.9f, 0});
                box.Size({w, 0.2f});
            }
            c = end;
        }
    }
}

// An input whose state tests set frame by frame. The horizontal axis state follows the axis
// against the previous frame's value (a press is DOWN for one frame, then HELD; a new
// direction is a new press), stored at the end of each frame.
struct ScriptedInput : Kinetra::Input {
    float horizontal = 0;
    float vertical = 0;
    Kinetra::ButtonState jump = Kinetra::ButtonState::NONE;
    Kinetra::ButtonState run = Kinetra::ButtonState::NONE;
    int previousHorizontal = 0;
    float HorizontalAxis() override { return horizontal; }
    int HorizontalAxisDigital() override { return horizontal > 0 ? 1 : (horizontal < 0 ? -1 : 0); }
    Kinetra::ButtonState HorizontalAxisState() override {
        const int now = HorizontalAxisDigital();
        if (now != 0) return now == previousHorizontal ? Kinetra::ButtonState::HELD : Kinetra::ButtonState::DOWN;
        return previousHorizontal != 0 ? Kinetra::ButtonState::UP : Kinetra::ButtonState::NONE;
    }
    float VerticalAxis() override { return vertical; }
    int VerticalAxisDigital() override { return vertical > 0 ? 1 : (vertical < 0 ? -1 : 0); }
    Kinetra::ButtonState VerticalAxisState() override { return Kinetra::ButtonState::NONE; }
    float AltHorizontalAxis() override { return 0; }
    int AltHorizontalAxisDigital() override { return 0; }
    Kinetra::ButtonState AltHorizontalAxisState() override { return Kinetra::ButtonState::NONE; }
    float AltVerticalAxis() override { return 0; }
    int AltVerticalAxisDigital() override { return 0; }
    Kinetra::ButtonState AltVerticalAxisState() override { return Kinetra::ButtonState::NONE; }
    Kinetra::ButtonState JumpButton() override { return jump; }
    Kinetra::ButtonState RunButton() override { return run; }
    Kinetra::ButtonState PauseButton() override { return Kinetra::ButtonState::NONE; }
    Kinetra::ButtonState ActionButton() override { return Kinetra::ButtonState::NONE; }
    bool AnyKey() override { return false; }
    Kinetra::ButtonState GetActionButtonState(int) override { return Kinetra::ButtonState::NONE; }
    bool SetAxis(KeyType, const std::string&, bool) override { return false; }
    bool SetKey(KeyType, Kinetra::KeyCode) override { return false; }
    bool SetKey(KeyType, Kinetra::KeyCode, int) override { return false; }
    Kinetra::KeyCode GetKeyForType(KeyType, int) override { return Kinetra::KeyCode::None; }
    std::string GetAxisForType(KeyType) override { return "None"; }
    bool SaveInputData() override { return false; }
    bool LoadInputData(const std::string&) override { return false; }
    void LoadInputData(const Kinetra::StandardInputData&) override {}
    void OnLateUpdate() override { previousHorizontal = HorizontalAxisDigital(); }
};

// The scripted input with action buttons too (0 to 3).
struct ActionInput : ScriptedInput {
    std::array<Kinetra::ButtonState, 4> actions{};
    Kinetra::ButtonState GetActionButtonState(int i) override {
        return i >= 0 && i < static_cast<int>(actions.size()) ? actions[static_cast<size_t>(i)]
                                                              : Kinetra::ButtonState::NONE;
    }
    Kinetra::ButtonState ActionButton() override { return actions[0]; }
};

// A movement variant placed directly on the character (not through a wrapper).
template <class Family>
struct Direct : Family {
    Kinetra::Movement* Init(Kinetra::Character* c) override {
        this->AssignReferences(c);
        return this;
    }
    Kinetra::Movement* Init(Kinetra::Character* c, std::vector<Kinetra::MovementVariable>&) override { return Init(c); }
};

// Walks at `speed` times the input's horizontal axis while grounded.
struct WalkMovement : Direct<Kinetra::GroundMovement> {
    float speed = 5;
    // The default ground movement: it gets control whenever nothing else wants it on the ground.
    void DoMove() override {
        float x = character->Input()->HorizontalAxis() * speed;
        character->SetVelocityX(x);
        character->SetVelocityY(0);
        character->Translate(x * Kinetra::TimeManager::FrameTime(), 0, false);
    }
    void PostCollisionDoMove() override { SnapToGround(); }
    Kinetra::AnimationState AnimationState() const override {
        return character->Velocity().x != 0 ? Kinetra::AnimationState::WALK : Kinetra::AnimationState::IDLE;
    }
    int FacingDirection() const override { return character->Velocity().x > 0 ? 1 : (character->Velocity().x < 0 ? -1 : 0); }
};

// Jumps at `jumpSpeed` when jump goes down on the ground; steers in the air.
struct JumpMovement : Direct<Kinetra::AirMovement> {
    float jumpSpeed = 8;
    float speed = 5;
    bool WantsJump() override {
        return character->Input()->JumpButton() == Kinetra::ButtonState::DOWN && character->Grounded();
    }
    void DoJump() override { character->SetVelocityY(jumpSpeed); }
    void DoMove() override {
        float x = character->Input()->HorizontalAxis() * speed;
        character->SetVelocityX(x);
        character->Translate(x * Kinetra::TimeManager::FrameTime(), 0, false);
    }
    Kinetra::AnimationState AnimationState() const override {
        return character->Velocity().y > 0 ? Kinetra::AnimationState::JUMP : Kinetra::AnimationState::FALL;
    }
};

// A character 0.8 wide and 1.6 tall: three feet, three rays a side, two head rays.
inline void AddBoxRays(Kinetra::Character& c, float halfWidth = 0.4f, float halfHeight = 0.8f) {
    auto ray = [](float x, float y) {
        Kinetra::BasicRaycast r;
        r.extent = {x, y};
        return r;
    };
    for (float x : {-halfWidth + 0.1f, 0.0f, halfWidth - 0.1f}) c.feetColliders.push_back(ray(x, -halfHeight));
    for (float y : {-halfHeight + 0.3f, 0.0f, halfHeight - 0.3f}) {
        c.leftColliders.push_back(ray(-halfWidth, y));
        c.rightColliders.push_back(ray(halfWidth, y));
    }
    for (float x : {-halfWidth + 0.1f, halfWidth - 0.1f}) c.headColliders.push_back(ray(x, halfHeight));
}

struct TestCharacter {
    Host::GameObject* object = nullptr;
    Kinetra::Character* character = nullptr;
    ScriptedInput* input = nullptr;
    WalkMovement* walk = nullptr;
    JumpMovement* jump = nullptr;
};

// A character standing with its feet at `feet` (its position is 0.8 above them), with gravity
// of the kind `GravityT`.
template <class GravityT = Kinetra::Gravity>
inline TestCharacter MakeCharacter(Host::Engine& engine, Host::Vector2 feet, int passthroughMask = 1 << kPassthroughLayer) {
    TestCharacter t;
    engine.BeginBatch();
    auto& o = engine.CreateObject("Hero");
    o.Transform().Position({feet.x, feet.y + 0.8f, 0});
    t.input = &o.AddComponent<ScriptedInput>();
    o.AddComponent<GravityT>();
    o.AddComponent<Kinetra::BaseCollisions>();
    t.character = &o.AddComponent<Kinetra::Character>();
    t.character->passthroughLayerMask = passthroughMask;
    t.character->layerMask = 1 | passthroughMask; // the rays see the ground and the one-way layer
    t.character->input = t.input;
    AddBoxRays(*t.character);
    t.walk = &o.AddComponent<WalkMovement>();
    t.jump = &o.AddComponent<JumpMovement>();
    engine.EndBatch();
    t.object = &o;
    return t;
}

inline float FeetY(const TestCharacter& t) { return t.object->Transform().Position().y - 0.8f; }

} // namespace TestSupport
