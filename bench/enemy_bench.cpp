// Framework enemies: a hundred patrolling enemies with feet and side rays and a decider each
// (its look-ahead finds no character), and a hundred that fall and land over and over (lifted
// back up every 40 frames). Cost per enemy frame and heap allocations per frame once they run
// (no object is made or destroyed then).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "framework/enemies/enemy_ai_patrol.hpp"
#include "framework/enemies/enemy_movement_patrol.hpp"
#include "support/character_fixture.hpp"
#include "support/enemy_fixture.hpp"

namespace {

using namespace TestSupport;

constexpr int kCount = 100;

Kinetra::Enemy& Walker(Host::Engine& e, float x, float y, bool patrols) {
    return MakeEnemy(e, {x, y}, [&](Host::GameObject& o, Kinetra::Enemy& enemy) {
        enemy.characterCanFall = true;
        enemy.feetWidth = 0.3f;
        enemy.groundedLookAhead = 0.1f;
        enemy.detectSideCollisions = true;
        enemy.sideWidth = 0.4f;
        enemy.sideHeight = 0.5f;
        o.AddComponent<ProbeDeath>();
        if (!patrols) return;
        auto& ai = o.AddComponent<Kinetra::EnemyAI_PatrolToAttack>();
        ai.decisionInterval = 0.1f;
        ai.enemyDistance = 2;
        ai.characterLayer = 1 << 2;
        auto& patrol = o.AddComponent<Kinetra::EnemyMovement_Patrol>();
        patrol.leftOffset = patrol.rightOffset = 2;
        patrol.speed = 1.5f;
    });
}

// `lift(frame)` runs before each frame.
template <class Lift>
void Run(benchmark::State& state, Host::TestScene& scene, Lift&& lift) {
    Host::Engine& e = scene.GetEngine();
    uint64_t frame = 0;
    for (; frame < 120; ++frame) { // start, land, settle
        lift(frame);
        e.Step(Host::Engine::kHeadlessFrame);
    }
    uint64_t measured = 0;
    const uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        lift(frame++);
        e.Step(Host::Engine::kHeadlessFrame);
        ++measured;
    }
    const uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] = measured ? static_cast<double>(allocs) / static_cast<double>(measured) : 0.0;
    state.counters["us_per_enemy_frame"] = benchmark::Counter(static_cast<double>(measured) * kCount,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EnemiesPatrolling(benchmark::State& state) {
    Host::TestScene scene;
    Host::Engine& e = scene.GetEngine();
    BuildRows(e, {"#" + std::string(kCount * 6, ' ') + "#", std::string(kCount * 6 + 2, '#')});
    std::vector<Kinetra::Enemy*> enemies;
    for (int i = 0; i < kCount; ++i) enemies.push_back(&Walker(e, 4.0f + 6.0f * static_cast<float>(i), 1, true));
    Run(state, scene, [](uint64_t) {});
    int grounded = 0;
    for (auto* enemy : enemies) grounded += enemy->Grounded() ? 1 : 0;
    state.counters["grounded"] = grounded;
}

void BM_EnemiesFallingAndLanding(benchmark::State& state) {
    Host::TestScene scene;
    Host::Engine& e = scene.GetEngine();
    BuildRows(e, {std::string(kCount * 2 + 2, '#')});
    std::vector<Kinetra::Enemy*> enemies;
    for (int i = 0; i < kCount; ++i) enemies.push_back(&Walker(e, 1.5f + 2.0f * static_cast<float>(i), 3, false));
    int landings = 0, lifts = 0; // landings counted at each lift but the first
    Run(state, scene, [&](uint64_t frame) {
        if (frame % 40 != 0) return;
        if (frame > 0) ++lifts;
        for (auto* enemy : enemies) {
            if (frame > 0 && enemy->Grounded()) ++landings;
            Host::Vector3 p = enemy->Transform().Position();
            enemy->Transform().Position({p.x, 3, 0});
        }
    });
    state.counters["landed_share"] =
        static_cast<double>(landings) / static_cast<double>(enemies.size()) / static_cast<double>(lifts > 0 ? lifts : 1);
}

BENCHMARK(BM_EnemiesPatrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemiesFallingAndLanding)->Unit(benchmark::kMicrosecond);

} // namespace
