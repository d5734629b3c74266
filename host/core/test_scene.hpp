#pragma once
#include <cmath>
#include <string>

#include "host/core/engine.hpp"
#include "host/register_classes.hpp"

namespace Host {

// A headless engine for tests: fixed 1/60 s frames, an empty scene named "Test".
class TestScene {
public:
    explicit TestScene(EngineConfig config = InMemory()) : engine_(Registered(std::move(config))) {
        engine_.RegisterScene("Test", [](Engine&) {});
        engine_.LoadSceneNow("Test");
    }

    // Stored settings live in memory unless a test names a folder.
    static EngineConfig InMemory() {
        EngineConfig c;
        c.dataDir = ":memory:";
        return c;
    }

    Engine& GetEngine() { return engine_; }
    GameObject& Create(std::string name, Transform* parent = nullptr) { return engine_.CreateObject(std::move(name), parent); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Step(Engine::kHeadlessFrame);
    }
    // Runs frames until `seconds` of real frame time have passed.
    void RunFor(float seconds) {
        int frames = static_cast<int>(std::ceil(seconds / Engine::kHeadlessFrame - 1e-3));
        Step(frames);
    }

private:
    // The engine's classes are registered before the engine exists.
    static EngineConfig Registered(EngineConfig config) {
        RegisterClasses();
        return config;
    }
    Engine engine_;
};

} // namespace Host
