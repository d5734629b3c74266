// Combat: characters swinging a sword every 0.5 s at a training dummy whose hurt box overlaps
// theirs (a stay contact in every physics step), and a hundred shots in flight. Cost per
// character frame and per shot frame, and heap allocations per frame once it runs (no object
// is made or destroyed then).
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.hpp"
#include "framework/combat/basic_attacks.hpp"
#include "framework/combat/projectile.hpp"
#include "framework/combat/projectile_hit_box.hpp"
#include "support/combat_fixture.hpp"

namespace {

using namespace TestSupport;

// Two loads are timed here: pairs of fighters in which one keeps striking the other, and a row of
// shots that are fired once and then left to fly. A Swinger holds one such pair together with the
// input component through which the attack button is scripted. The swinging benchmark writes that
// button before each step, in the warm-up and in the timed loop alike, while the shot benchmark
// has nothing to drive once Fire has been called. In both, the allocation counter is first read
// after the warm-up.
struct Swinger {
    Fighter fighter;
    // Filled in by the setup callback in MakeSwinger; the component belongs to the fighter's
    // object, so this pointer is valid only as long as the scene.
    ActionInput* input = nullptr;
    Fighter dummy;
};

Swinger MakeSwinger(Host::Engine& e, float x) {
    Swinger s;
    s.fighter = MakeFighter(e, {x, 1}, 1000000, 1, [&](Fighter& f) {
        s.input = &f.body.object->AddComponent<ActionInput>();
        // The character has to read this input, or the presses written to actions[0] would not
        // reach it.
        f.body.character->input = s.input;
        // The position is in world units: the box sits 0.9 to the right of the fighter, and the
        // dummy stands at 0.7.
        auto& hitBox = AddHitBox(e, &f.body.object->Transform(), {x + 0.9f, 1.8f});
        Kinetra::BasicAttackData sword;
        sword.name = "Sword";
        sword.attackLocation = Kinetra::AttackLocation::ANY;
        sword.attackTime = 0.3f;
        sword.attackHitBoxStart = 0.25f;
        sword.attackHitBoxEnd = 0.75f;
        sword.hitBox = &hitBox;
        sword.damageType = Kinetra::DamageType::PHYSICAL;
        sword.damageAmount = 1;
        sword.animation = Kinetra::AnimationState::ATTACK_SLASH;
        auto& attacks = f.body.object->AddComponent<Kinetra::BasicAttacks>();
        attacks.attacks = {sword};
    });
    // close enough that the two hurt boxes overlap
    s.dummy = MakeFighter(e, {x + 0.7f, 1}, 1000000, 1);
    return s;
}

void BM_CharactersSwinging(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    // The floor outruns the last pair: for 20 swingers it is 210 tiles long and the last fighter
    // stands at x = 195.
    BuildRows(e, {std::string(static_cast<size_t>(count) * 10 + 10, '#')});
    std::vector<Swinger> swingers;
    for (int i = 0; i < count; ++i)
        swingers.push_back(MakeSwinger(e, 5.0f + static_cast<float>(i) * 10));
    auto swing = [&](uint64_t frame) {
        for (Swinger& s : swingers)
            s.input->actions[0] = frame % 30 == 0 ? Kinetra::ButtonState::DOWN : Kinetra::ButtonState::NONE;
    };
    // The count runs on from the warm-up into the timed loop, so the 30-frame rhythm is unbroken
    // and the first timed frame, 120, is a press.
    uint64_t frames = 0;
    for (; frames < 120; ++frames) { // start, land, swing a few times
        swing(frames);
        scene.Step();
    }
    // Taken after the warm-up, so that hits landed there are not counted.
    const int healthBefore = swingers.front().dummy.health->CurrentHealth();
    uint64_t measured = 0;
    const uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        swing(frames++);
        e.Step(Host::Engine::kHeadlessFrame);
        ++measured;
    }
    const uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        measured ? static_cast<double>(allocs) / static_cast<double>(measured) : 0.0;
    // Only the first dummy is sampled. Each hit is taken to cost 1 health and 60 frames to make a
    // second: 20 health lost over 600 frames gives 20 * 60 / 600 = 2 hits per second.
    state.counters["hits_per_second"] = benchmark::Counter(
        static_cast<double>(healthBefore - swingers.front().dummy.health->CurrentHealth()) * 60.0 /
        static_cast<double>(measured ? measured : 1));
    state.counters["us_per_character_frame"] = benchmark::Counter(
        static_cast<double>(measured) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ShotsInFlight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    TestCharacter thrower = MakeCharacter(e, {-50, 1});
    std::vector<Kinetra::Projectile*> shots;
    e.BeginBatch();
    for (int i = 0; i < count; ++i) {
        auto& o = e.CreateObject("Shot");
        o.Transform().Position({0, 2.0f * static_cast<float>(i), 0}); // apart: no two hit boxes touch
        auto& shot = o.AddComponent<Kinetra::Projectile>();
        shot.speed = 1;
        auto& hit = e.CreateObject("HitBox", &o.Transform());
        hit.Layer(kCombatLayer);
        hit.AddComponent<Host::CircleCollider2D>().Radius(0.2f);
        hit.GetComponent<Host::CircleCollider2D>()->IsTrigger(true);
        shot.projectileHitBox = &hit.AddComponent<Kinetra::ProjectileHitBox>();
        shots.push_back(&shot);
    }
    e.EndBatch();
    // Every shot gets the same direction and speed, so the spacing of 2 between circles of radius
    // 0.2 is kept in flight, with 1.6 free between neighbours.
    for (Kinetra::Projectile* shot : shots)
        shot->Fire(1, Kinetra::DamageType::PHYSICAL, {1, 0}, thrower.character);
    scene.Step(10);
    uint64_t frames = 0;
    const uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        e.Step(Host::Engine::kHeadlessFrame);
        ++frames;
    }
    const uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    // Counted after the loop as a check on the load: a value below the requested count means shots
    // vanished, while the time per shot still divides by the full count.
    state.counters["shots_flying"] = static_cast<double>(e.FindObjectsOfType<Kinetra::Projectile>().size());
    state.counters["us_per_shot_frame"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arg is what range(0) returns, here the number of swingers.
BENCHMARK(BM_CharactersSwinging)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotsInFlight)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
