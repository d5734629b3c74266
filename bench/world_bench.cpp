// The level world's per-frame objects, a hundred of each: shuttles, waypoint movers, rotating
// platforms, rail carts, position tweens, winds and trigger platforms, some of them ridden or
// stood on by characters. Time per object frame (the riders' own frames included) and heap
// allocations per frame; no steady frame should allocate.
#include <benchmark/benchmark.h>

#include <vector>

#include "frame_loop.hpp"
#include "framework/world/rail_platform.hpp"
#include "framework/world/rotating_platform.hpp"
#include "framework/world/shuttle_platforms.hpp"
#include "framework/world/trigger_platform.hpp"
#include "framework/world/tween/position_tweener.hpp"
#include "framework/world/waypoint_mover_platform.hpp"
#include "framework/world/wind_affector.hpp"
#include "support/character_fixture.hpp"

namespace {

// Objects stand at x = 0, 6, 12 up to 594, and the first ten are the ones considered for a rider.
// The spacing must leave room for the widest path: a rail cart's centre runs from x - 2 to x + 2
// and its box reaches 1 further, so neighbouring carts can touch at x + 3 but not overlap.
constexpr int kCount = 100;
constexpr int kRidden = 10;
constexpr float kSpacing = 6;

enum class Kind { Shuttles, WaypointMovers, RotatingPlatforms, Rails, Tweens, Winds, TriggerPlatforms };

// Builds a 2 by 0.5 box centred on the given point, so its top is at y + 0.25. The collider is
// added before T, so it is already there when T joins the object.
template <class T> T& Platform(Host::Engine& e, float x, float y) {
    auto& o = e.CreateObject("Platform");
    o.Transform().Position({x, y, 0});
    o.AddComponent<Host::BoxCollider2D>().Size({2, 0.5f});
    return o.AddComponent<T>();
}

// Fills the scene with one kind of object, adds the riders, then steps until things have settled.
// Whatever belongs to starting up has to happen here, because RunKind measures straight after this
// returns.
void Build(Host::TestScene& scene, Kind kind) {
    auto& e = scene.GetEngine();
    for (int i = 0; i < kCount; ++i) {
        const float x = static_cast<float>(i) * kSpacing;
        const bool ridden = i < kRidden;
        switch (kind) {
        case Kind::Shuttles: {
            auto& p = Platform<Kinetra::BackAndForthPlatform>(e, x, 0);
            p.leftOffset = p.rightOffset = 1.5f;
            p.speed = 2;
            p.automaticActivation = Kinetra::PlatformActivationType::ACTIVATE_ON_START;
            break;
        }
        case Kind::WaypointMovers: {
            auto& p = Platform<Kinetra::WaypointMoverPlatform>(e, x, 0);
            // Waypoints are absolute positions, so they are built from x; the first is where the
            // platform is created.
            p.waypoints = {{x, 0}, {x + 2, 1}, {x, 2}};
            p.moveSpeed = 3;
            p.pauseTime = 0.2f;
            p.moveType = Kinetra::WaypointMoveType::LOOP;
            p.automaticActivation = Kinetra::PlatformActivationType::ACTIVATE_ON_START;
            break;
        }
        case Kind::RotatingPlatforms: {
            auto& p = Platform<Kinetra::RotatingPlatform>(e, x, 0);
            p.rotationSpeed = 45;
            p.automaticActivation = Kinetra::PlatformActivationType::ACTIVATE_ON_START;
            break;
        }
        case Kind::Rails: {
            // The cart is created on its first waypoint, the left end of the rail, and not at x
            // like the other platforms.
            auto& p = Platform<Kinetra::RailPlatform>(e, x - 2, 0);
            p.waypoints = {{x - 2, 0}, {x, 0.5f}, {x + 2, 0}};
            p.moveSpeed = 3;
            p.acceleration = 6;
            p.deceleration = 6;
            p.slopeAccelerationBoost = 2;
            p.currentAutoDirection = 1; // shuttles end to end
            p.automaticActivation = Kinetra::PlatformActivationType::ACTIVATE_ON_START;
            break;
        }
        case Kind::Tweens: {
            auto& o = e.CreateObject("Tweened");
            o.Transform().Position({x, 0, 0});
            // Both the target height and the duration are a million, so the tween is still under
            // way throughout the measured frames instead of finishing and leaving nothing to time.
            o.AddComponent<Kinetra::Tween::PositionTweener>().TweenWithTime(
                Kinetra::Tween::TweenMode::EASE_IN_OUT, &o.Transform(), {x, 1e6f, 0}, 1e6f, nullptr);
            break;
        }
        case Kind::Winds: {
            auto& o = e.CreateObject("Wind");
            o.Transform().Position({x, 0.8f, 0});
            o.AddComponent<Kinetra::Trigger>();
            auto& wind = o.AddComponent<Kinetra::WindAffector>();
            wind.acceleration = {0.5f, 0};
            wind.fadeWithDistance = 4;
            break;
        }
        case Kind::TriggerPlatforms: {
            // Lowered by 0.25 so that the top of the box lies at y = 0, level with the floors made
            // for the winds.
            auto& p = Platform<Kinetra::TriggerPlatform>(e, x, -0.25f);
            p.triggeEnterOnStand = p.triggeLeaveOnEndStand = true;
            p.GameObject().AddComponent<Kinetra::TriggerPlatformTrigger>();
            break;
        }
        }
        // This continues the object loop, so objects from index 10 on are built without a rider.
        if (!ridden) continue;
        // a rider: on the platform, or standing in the wind on a floor of its own
        if (kind == Kind::Winds) {
            // A wind object has no collider of its own to stand on. The floor is 4 wide against a
            // spacing of 6, which leaves a gap of 2 between neighbouring floors.
            auto& floor = e.CreateObject("Floor");
            floor.Transform().Position({x, -0.25f, 0});
            floor.AddComponent<Host::BoxCollider2D>().Size({4, 0.5f});
        }
        // Tweened objects get no collider, so they carry no rider even among the first ten.
        if (kind == Kind::Tweens) continue;
        // A rider must start above its platform: for the second rail x is 6, so cart and rider
        // both start at 4.
        TestSupport::MakeCharacter(e, {kind == Kind::Rails ? x - 2 : x, 0.3f});
    }
    scene.Step(30); // start, land, lock on
    // Enters each standing character into its wind by hand, once, before timing starts. They are
    // paired by x distance after the settling steps; with winds 6 apart, a limit of 1 can match at
    // most one wind per character.
    if (kind == Kind::Winds)
        for (auto* c : e.FindObjectsOfType<Kinetra::Character>())
            for (auto* w : e.FindObjectsOfType<Kinetra::Trigger>())
                if (std::abs(w->Transform().Position().x - c->Transform().Position().x) < 1)
                    w->EnterTrigger(c);
}

// Each call builds a fresh scene, so no objects carry over from one kind or run to the next. The
// build stays outside the timed loop, which StepFrames runs.
void RunKind(benchmark::State& state, Kind kind) {
    Host::TestScene scene;
    Build(scene, kind);
    Bench::StepFrames(state, scene.GetEngine());
    state.counters["objects"] = kCount;
    // The count of object frames is turned into a rate and then inverted, giving time per object
    // frame: 1,000 iterations are 100,000 object frames, and over 0.5 s that makes 5 microseconds
    // each.
    state.counters["us_per_object_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HundredShuttles(benchmark::State& s) {
    RunKind(s, Kind::Shuttles);
}
void BM_HundredWaypointMovers(benchmark::State& s) {
    RunKind(s, Kind::WaypointMovers);
}
void BM_HundredRotatingPlatforms(benchmark::State& s) {
    RunKind(s, Kind::RotatingPlatforms);
}
void BM_HundredRails(benchmark::State& s) {
    RunKind(s, Kind::Rails);
}
void BM_HundredTweens(benchmark::State& s) {
    RunKind(s, Kind::Tweens);
}
void BM_HundredWinds(benchmark::State& s) {
    RunKind(s, Kind::Winds);
}
void BM_HundredTriggerPlatforms(benchmark::State& s) {
    RunKind(s, Kind::TriggerPlatforms);
}

// The unit set here applies to the reported time of a whole frame with all hundred objects; the
// per-object figure comes from the counter in RunKind.
BENCHMARK(BM_HundredShuttles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredWaypointMovers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredRotatingPlatforms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredRails)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredWinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredTriggerPlatforms)->Unit(benchmark::kMicrosecond);

} // namespace
