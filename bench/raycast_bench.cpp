// 10,000 ray casts against a level of 500 box colliders: our query (layer mask, ray origin
// inside a shape, hit record) against the bare Box2D closest-hit cast on the same world.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <random>
#include <vector>

#include "alloc_counter.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/physics2d.hpp"
#include "host/physics/physics_world.hpp"
#include "host/core/test_scene.hpp"

namespace {

constexpr int kBoxes = 500;
constexpr int kRays = 10000;

struct Ray {
    Host::Vector2 origin, direction;
    float length;
};

// Platforms and blocks spread over a 250 x 50 m level, and rays of a character's sort of
// length (0.3 to 8 m) in every direction. Fixed seed: every run casts the same rays.
struct Level {
    Host::TestScene scene;
    std::vector<Ray> rays;

    Level() {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> x(0, 250), y(0, 50), w(0.5f, 6), h(0.3f, 2);
        for (int i = 0; i < kBoxes; ++i) {
            auto& o = scene.Create("Block");
            o.Layer(i % 4 == 0 ? 8 : 0);
            o.Transform().Position({x(rng), y(rng)});
            o.AddComponent<Host::BoxCollider2D>().Size({w(rng), h(rng)});
        }
        std::uniform_real_distribution<float> angle(0, 2 * Host::Mathf::PI), len(0.3f, 8);
        rays.reserve(kRays);
        for (int i = 0; i < kRays; ++i) {
            float a = angle(rng);
            rays.push_back({{x(rng), y(rng)}, {std::cos(a), std::sin(a)}, len(rng)});
        }
        scene.Step(3);
        Host::Physics2D::SyncTransforms();
    }
    b2World& World() { return Host::PhysicsWorld::Current().NativeWorld(); }
};

struct ClosestHit final : b2RayCastCallback {
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
        fixture = f;
        point = p;
        normal = n;
        fraction = fr;
        return fr;
    }
};

int CastHost(const std::vector<Ray>& rays) {
    int hits = 0;
    for (const Ray& r : rays) {
        Host::RaycastHit2D hit =
            Host::Physics2D::Raycast(r.origin, r.direction, r.length, Host::Physics2D::kAllLayers);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit.fraction);
    }
    return hits;
}

int CastBox2D(b2World& world, const std::vector<Ray>& rays) {
    int hits = 0;
    for (const Ray& r : rays) {
        ClosestHit cb;
        b2Vec2 p1(r.origin.x, r.origin.y);
        world.RayCast(&cb, p1, p1 + r.length * b2Vec2(r.direction.x, r.direction.y));
        hits += cb.fixture ? 1 : 0;
        benchmark::DoNotOptimize(cb.fraction);
    }
    return hits;
}

// Both casts in one run, timed batch by batch in turn, with their ratio.
void BM_RaycastHostVsBox2D(benchmark::State& state) {
    Level level;
    b2World& world = level.World();
    CastHost(level.rays); // warm up: scratch buffers, caches
    CastBox2D(world, level.rays);
    using Clock = std::chrono::steady_clock;
    Clock::duration host{}, bare{};
    uint64_t allocs = 0, batches = 0;
    int hostHits = 0, bareHits = 0;
    for (auto _ : state) {
        uint64_t before = Bench::Allocations();
        auto t0 = Clock::now();
        hostHits = CastHost(level.rays);
        auto t1 = Clock::now();
        allocs += Bench::Allocations() - before;
        bareHits = CastBox2D(world, level.rays);
        auto t2 = Clock::now();
        host += t1 - t0;
        bare += t2 - t1;
        ++batches;
    }
    const double casts = static_cast<double>(batches) * kRays;
    const double hostNs = std::chrono::duration<double, std::nano>(host).count() / casts;
    const double bareNs = std::chrono::duration<double, std::nano>(bare).count() / casts;
    state.counters["host_ns_per_cast"] = hostNs;
    state.counters["box2d_ns_per_cast"] = bareNs;
    state.counters["ratio"] = bareNs > 0 ? hostNs / bareNs : 0.0;
    state.counters["allocs_per_cast"] = static_cast<double>(allocs) / casts;
    // Rays that start inside a block hit for us and miss for bare Box2D.
    state.counters["host_hits"] = hostHits;
    state.counters["box2d_hits"] = bareHits;
}
BENCHMARK(BM_RaycastHostVsBox2D)->Unit(benchmark::kMillisecond);

void BM_HostRaycast10k(benchmark::State& state) {
    Level level;
    CastHost(level.rays);
    for (auto _ : state)
        benchmark::DoNotOptimize(CastHost(level.rays));
}
BENCHMARK(BM_HostRaycast10k)->Unit(benchmark::kMicrosecond);

void BM_Box2DRaycast10k(benchmark::State& state) {
    Level level;
    b2World& world = level.World();
    for (auto _ : state)
        benchmark::DoNotOptimize(CastBox2D(world, level.rays));
}
BENCHMARK(BM_Box2DRaycast10k)->Unit(benchmark::kMicrosecond);

} // namespace

