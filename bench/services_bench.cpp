// Per-frame costs of the host services a level uses while it runs: pooled spawns with
// delayed give-backs, stored-settings changes committed at the end of the frame, and
// random numbers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "alloc_counter.hpp"
#include "host/platform/random.hpp"
#include "host/pools/pools.hpp"
#include "host/core/registry.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Each update moves the bullet a fixed 3 * 0.016 = 0.048 units along x, whatever the real frame
// time.
struct BenchBullet : Host::Component {
    float speed = 3;
    void OnUpdate() override { Transform().Translate({speed * 0.016f, 0, 0}); }
};
HOST_TEST_REGISTER(BenchBullet, "BenchBullet", HOST_FIELD(speed));

// The type name in the document must match the name BenchBullet is registered under above, since
// that string is the only link between the parsed data and the struct.
Host::Template BulletTemplate() {
    Host::Template t;
    t.path = "bench/Bullet";
    t.document =
        Host::ParseData(R"({"objects": [{"name": "Bullet", "components": [{"type": "BenchBullet"}]}]})")
            .value.value();
    return t;
}

// Every frame one bullet is spawned and given back half a second later: about 30 in flight.
void BM_PoolSpawnAndDelayedGiveBack(benchmark::State& state) {
    Host::EngineConfig config;
    config.dataDir = ":memory:";
    Host::TestScene scene(config);
    Host::Pool& pool = scene.GetEngine().Service<Host::Pools>().Get("Pools");
    const Host::Template tpl = BulletTemplate();
    // The spawn and the delayed give-back both come before the step, so the new bullet takes part
    // in that same frame. Warm-up and timed loop share this lambda and so do identical work.
    auto frame = [&] {
        Host::GameObject* b = pool.Spawn(tpl, {0, 0, 0}, 0);
        pool.Despawn(*b, 0.5f);
        scene.Step();
    };
    for (int i = 0; i < 120; ++i)
        frame(); // warm up: the pool reaches its size
    uint64_t frames = 0;
    // Read after the warm-up, so allocations made while the pool grows stay out of the average.
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["members"] = pool.Count();
}
BENCHMARK(BM_PoolSpawnAndDelayedGiveBack)->Unit(benchmark::kMicrosecond);

// A frame that changes two known keys, so the end of the frame commits a transaction.
void BM_SettingsChangeAndCommit(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "torvik-bench-XXXXXX").string();
    // mkdtemp writes the unique suffix over the X characters in the string itself, so folder names
    // the real directory from here on.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The inner block ends the scene's lifetime before the folder its settings were given is
        // deleted.
        Host::EngineConfig config;
        config.dataDir = folder;
        Host::TestScene scene(config);
        auto& settings = scene.GetEngine().Service<Host::PlayerSettings>();
        int score = 0;
        // Both keys are written and one frame stepped before counting starts, so the timed frames
        // change existing keys instead of adding them.
        settings.SetInt("h_score", 0);
        settings.SetFloat("time", 0);
        scene.Step();
        uint64_t frames = 0;
        uint64_t before = Bench::Allocations();
        for (auto _ : state) {
            // The rising score gives both keys a new value every frame: 1 and 0.5, then 2 and 1.0.
            settings.SetInt("h_score", ++score);
            settings.SetFloat("time", static_cast<float>(score) * 0.5f);
            scene.Step();
            ++frames;
        }
        uint64_t allocs = Bench::Allocations() - before;
        state.counters["allocs_per_frame"] =
            frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    }
    // The error_code overload reports a failed removal through ec instead of throwing; a leftover
    // folder does not fail the benchmark.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SettingsChangeAndCommit)->Unit(benchmark::kMicrosecond);

void BM_SettingsRead(benchmark::State& state) {
    Host::PlayerSettings settings(":memory:");
    for (int i = 0; i < 50; ++i)
        settings.SetInt("key_" + std::to_string(i), i);
    uint64_t before = Bench::Allocations();
    int64_t sum = 0;
    for (auto _ : state) {
        sum += settings.GetInt("key_25");
        // Without this the compiler could drop the reads, as nothing else uses the sum.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs_per_read"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SettingsRead);

void BM_RandomRange(benchmark::State& state) {
    Host::Random random(42);
    int64_t sum = 0;
    for (auto _ : state) {
        sum += random.Range(0, 100);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RandomRange);

} // namespace

