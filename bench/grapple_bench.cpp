// The aim issue's pieces per character frame: characters swinging on the grappling hook while
// the rope is pulled in and let out, fans of shots and two-hit combos, each aim type asked
// once a frame, and the aim facer with the bridge that plays aim forms of the states. Reports
// the time per character frame and heap allocations per frame once it runs (no object is made
// or destroyed then: the fan's entries have no shot template, so the fan runs its timed steps
// and spends its ammunition without creating shots; shots in flight are the combat bench's).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "framework/animation/engra_sprite_aim_direction_facer.hpp"
#include "framework/animation/rovant_animation_bridge_2d_with_modifiers.hpp"
#include "framework/combat/grappling_hook_projectile.hpp"
#include "framework/combat/multi_projectile_attacks.hpp"
#include "framework/combat/projectile_aimer.hpp"
#include "framework/combat/projectile_hit_box.hpp"
#include "framework/combat/special_movement_grappling_hook.hpp"
#include "framework/items/item_manager.hpp"
#include "host/anim/animator.hpp"
#include "host/render/camera.hpp"
#include "host/render/sprite_renderer.hpp"
#include "support/animation_assets.hpp"
#include "support/combat_fixture.hpp"

namespace {

using namespace TestSupport;
using Hook = Kinetra::SpecialMovement_GrapplingHook;
using Kinetra::ButtonState;

// Runs `warm` frames, then the measured ones, driving the inputs through `drive(frame)`.
template <class Drive>
void Measure(benchmark::State& state, Host::TestScene& scene, int perFrame, Drive&& drive) {
    auto& e = scene.GetEngine();
    // One counter serves the warm-up and the timed loop, so a pattern in `drive` carries on
    // without a jump and the first timed frame is number 240.
    uint64_t frame = 0;
    // 240 frames is long enough for each script below to pass through its whole cycle at least
    // twice before counting starts.
    for (; frame < 240; ++frame) {
        // Inputs are written before the step, so that the frame about to run sees them.
        drive(frame);
        scene.Step();
    }
    uint64_t measured = 0;
    const uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        drive(frame++);
        e.Step(Host::Engine::kHeadlessFrame);
        ++measured;
    }
    const uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] = measured ? static_cast<double>(allocs) / static_cast<double>(measured) : 0.0;
    // `perFrame` is the number of characters stepped in each frame; inverting the rate turns
    // character frames per second into time per character frame.
    state.counters["us_per_character_frame"] = benchmark::Counter(
        static_cast<double>(measured) * perFrame, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------- swinging

struct Swinger {
    TestCharacter body;
    ActionInput* input = nullptr;
    // Null until the scene has been stepped once, because the component is made from the wrapper's
    // type name and not added by hand.
    Hook* hook = nullptr;
};

void BM_SwingingAndRetracting(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& ceiling = e.CreateObject("Ceiling");
    // The ceiling reaches past the swingers on both sides. With 20 of them it is centred at 200
    // and 420 wide, so it spans -10 to 410 while they start between 5 and 385. Its underside is at
    // y = 12.
    ceiling.Transform().Position({static_cast<float>(count) * 10, 12.5f, 0});
    ceiling.AddComponent<Host::BoxCollider2D>().Size({static_cast<float>(count) * 20 + 20, 1});
    std::vector<Swinger> swingers;
    for (int i = 0; i < count; ++i) {
        Swinger s;
        e.BeginBatch();
        s.body = MakeCharacter(e, {5.0f + static_cast<float>(i) * 20, 5});
        s.input = &s.body.object->AddComponent<ActionInput>();
        s.body.character->input = s.input;
        auto& aimer = s.body.object->AddComponent<Kinetra::ProjectileAimer>();
        aimer.aimType = Kinetra::ProjectileAimingTypes::ANGLED;
        // Up and to the right at 45 degrees. From about y = 5 the hook climbs some 7 units to the
        // ceiling and moves as far sideways, a rope of roughly 10, well within the maximum
        // distance of 20 set below.
        aimer.angle = {1, 1};
        auto& wrapper = s.body.object->AddComponent<Kinetra::SpecialMovement>();
        wrapper.movementType = "SpecialMovement_GrapplingHook";
        // The defaults must be in place first, since the index constants of Hook address entries
        // of this list.
        wrapper.movementData = Hook::DefaultMovementData();
        wrapper.movementData[Hook::MaxDistanceIndex].floatValue = 20;
        // The setting is stored as a plain integer, hence the cast. This control type goes with
        // the vertical input that the script below drives.
        wrapper.movementData[Hook::ControlTypeIndex].intValue =
            static_cast<int>(Kinetra::GrapplingHookControlType::UP_AND_DOWN);
        wrapper.movementData[Hook::RetractSpeedIndex].floatValue = 1;
        auto& head = e.CreateObject("Hook");
        auto& hook = head.AddComponent<Kinetra::GrapplingHookProjectile>();
        hook.speed = 30;
        hook.destroyOnSceneryHit = true;
        hook.projectileDelay = 0;
        auto& box = AddTrigger(e, "HitBox", &head.Transform(), {0, 0}, {0.2f, 0.2f});
        hook.projectileHitBox = &box.GameObject().AddComponent<Kinetra::ProjectileHitBox>();
        box.GameObject().SetActive(false);
        auto& visual = e.CreateObject("Visual", &head.Transform());
        visual.SetActive(false);
        hook.visualComponent = &visual;
        auto& rope = e.CreateObject("Rope");
        e.EndBatch();
        // The wrapper makes the Hook component only when a frame runs, and the lines below use it
        // at once. This also steps the swingers built earlier: with 20 of them, the first has been
        // through 20 frames before Measure begins and the last through one.
        scene.Step();
        s.hook = s.body.object->GetComponent<Hook>();
        // The hook and the rope can be attached only now that the component exists, and must be
        // there before the throw on frame 8.
        s.hook->grapple = &hook;
        s.hook->ropeObject = &rope;
        swingers.push_back(s);
    }
    Measure(state, scene, count, [&](uint64_t frame) {
        for (Swinger& s : swingers) {
            // Since the frame number never starts over, this press happens once, during the
            // warm-up.
            s.input->actions[0] = frame == 8 ? ButtonState::DOWN : ButtonState::NONE; // thrown once, held on
            // The division is whole-numbered: frames 60 to 79 give -1, 80 to 119 give 1, 120 to
            // 159 give -1, and so on in turns of 40 frames. The first 60 frames leave the rope
            // alone, so the hook can catch.
            s.input->vertical = frame < 60 ? 0.0f : (frame / 40 % 2 == 0 ? 1.0f : -1.0f); // pull in, let out
        }
    });
    // Counts the hooks not back in state NONE when timing ends. A figure below the number of
    // swingers means that some had let go, so the timing was not of swinging alone.
    int holding = 0;
    for (const Swinger& s : swingers) holding += s.hook->state != Kinetra::GrapplingHookState::NONE;
    state.counters["still_hanging"] = holding;
}

// ---------------------------------------------------------------- fans and combos

struct Fighter2 {
    TestCharacter body;
    ActionInput* input = nullptr;
};

void BM_FansAndCombos(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    BuildRows(e, {std::string(static_cast<size_t>(count) * 10 + 10, '#')});
    std::vector<Fighter2> fighters;
    for (int i = 0; i < count; ++i) {
        Fighter2 f;
        const float x = 5.0f + static_cast<float>(i) * 10;
        e.BeginBatch();
        f.body = MakeCharacter(e, {x, 1});
        f.input = &f.body.object->AddComponent<ActionInput>();
        f.body.character->input = f.input;
        auto& items = f.body.object->AddComponent<Kinetra::ItemManager>();
        // The stock is this large so that the fan does not run out of ammunition during a long
        // run.
        items.collectibleItems = {{"stone", 1000000, 1000000}};
        Kinetra::MultiProjectileAttackData fan;
        fan.name = "Fan";
        fan.attackType = Kinetra::AttackType::PROJECTILE;
        fan.attackLocation = Kinetra::AttackLocation::ANY;
        fan.attackTime = 0.3f;
        // The index selects the entry of `actions` that fires the attack: 1 for the fan here, 2
        // for the punch and the kick, matching the script at the end.
        fan.actionButtonIndex = 1;
        // Has to be the same name as the item entry above, which is where the ammunition comes
        // from.
        fan.ammoType = "stone";
        // At 60 frames a second these delays are 0, 6 and 12 frames, all inside the attack time of
        // 0.3 s, which is 18 frames.
        for (float delay : {0.0f, 0.1f, 0.2f}) {
            Kinetra::MultiProjectileData shot; // no template: the steps run, nothing is created
            shot.delay = delay;
            fan.projectileData.push_back(shot);
        }
        f.body.object->AddComponent<Kinetra::MultiProjectileAttacks>().projectileData = {fan};
        auto& hitBox = AddHitBox(e, &f.body.object->Transform(), {x + 0.9f, 1.8f});
        Kinetra::ComboAttackData punch;
        punch.name = "Punch";
        punch.attackLocation = Kinetra::AttackLocation::ANY;
        punch.attackTime = 0.2f;
        punch.attackHitBoxStart = 0.2f;
        punch.attackHitBoxEnd = 0.8f;
        punch.actionButtonIndex = 2;
        punch.hitBox = &hitBox;
        punch.damageAmount = 1;
        // Copied once the punch is fully set up, so the kick shares its hit box, button, damage
        // and timing. A field set on the punch after this line would not reach the kick.
        Kinetra::ComboAttackData kick = punch;
        kick.name = "Kick";
        // The link to the first attack is by name, so it must equal the name given to the punch.
        kick.initialAttack = "Punch";
        f.body.object->AddComponent<Kinetra::ComboAttacks>().comboAttacks = {kick, punch};
        e.EndBatch();
        fighters.push_back(f);
    }
    Measure(state, scene, count, [&](uint64_t frame) {
        // The fan's 18 frames are over before the punch at t = 30. The kick is pressed 8 frames
        // later, while the punch, 0.2 s or 12 frames long, is still running. Timing starts at
        // frame 240, where t is 60, so the first timed fan comes at frame 270.
        const uint64_t t = frame % 90; // a fan, then a punch and a kick, every 1.5 s
        for (Fighter2& f : fighters) {
            f.input->actions[1] = t == 0 ? ButtonState::DOWN : ButtonState::NONE;
            f.input->actions[2] = t == 30 || t == 38 ? ButtonState::DOWN : ButtonState::NONE;
        }
    });
}

// ---------------------------------------------------------------- aim types

void BM_AimTypes(benchmark::State& state) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& cam = e.CreateObject("Camera");
    cam.Tag("MainCamera");
    cam.Transform().Position({0, 0, -10});
    cam.AddComponent<Host::Camera>();
    BuildRows(e, {std::string(20, '#')});
    e.BeginBatch();
    TestCharacter hero = MakeCharacter(e, {5, 1});
    auto* input = &hero.object->AddComponent<ActionInput>();
    hero.character->input = input;
    // Held by base pointer, so the plain aimers and the three special kinds go through the same
    // loop: six, plus the alternate-axis, grapple and auto-aim ones, make nine.
    std::vector<Kinetra::ProjectileAimer*> aimers;
    for (auto type : {Kinetra::ProjectileAimingTypes::NONE, Kinetra::ProjectileAimingTypes::MOUSE,
                      Kinetra::ProjectileAimingTypes::EIGHT_WAY, Kinetra::ProjectileAimingTypes::SIX_WAY,
                      Kinetra::ProjectileAimingTypes::FOUR_WAY, Kinetra::ProjectileAimingTypes::ANGLED}) {
        // Each aimer sits on a child object of its own, so that no object carries two of them.
        auto& a = e.CreateObject("Aimer", &hero.object->Transform()).AddComponent<Kinetra::ProjectileAimer>();
        a.aimType = type;
        a.angle = {1, 1};
        aimers.push_back(&a);
    }
    auto& alt = e.CreateObject("Alt", &hero.object->Transform()).AddComponent<Kinetra::AlternateAxisAimer>();
    alt.aimType = Kinetra::ProjectileAimingTypes::EIGHT_WAY;
    aimers.push_back(&alt);
    aimers.push_back(&e.CreateObject("Grapple", &hero.object->Transform()).AddComponent<Kinetra::GrappleAimer>());
    // The turret is not a child of the hero: it stays at its own place, 3 to the right and 2 above
    // the hero's start, although it is asked with the hero's character like the others.
    auto& turret = e.CreateObject("Turret");
    turret.Transform().Position({8, 3, 0});
    aimers.push_back(&turret.AddComponent<Kinetra::AutoAimProjectileAimer>());
    e.EndBatch();
    scene.Step(30);
    // Only the aimers are timed: the frame that moves the character runs with the clock paused.
    float sum = 0;
    uint64_t frame = 0, measured = 0;
    // Pausing the clock does not pause this counter, so allocations made by the engine step are
    // included as well as those of the aimers.
    const uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        state.PauseTiming();
        // Together the two inputs repeat every 60 frames: right and up for 20 frames, up alone for
        // 10, then down alone for 30. The aimers are thus asked with diagonal as well as straight
        // input.
        input->horizontal = frame / 20 % 3 == 0 ? 1.0f : 0.0f;
        input->vertical = frame / 30 % 2 == 0 ? 1.0f : -1.0f;
        e.Step(Host::Engine::kHeadlessFrame);
        ++frame;
        state.ResumeTiming();
        for (Kinetra::ProjectileAimer* a : aimers) {
            const Host::Vector2 d = a->GetAimDirection(hero.character);
            const Host::Vector2 o = a->GetAimOffset(hero.character);
            // All four numbers go into the sum, and the sum is handed to DoNotOptimize after the
            // loop; without a use for the results the compiler could drop the work being timed.
            sum += d.x + d.y + o.x + o.y;
        }
        ++measured;
    }
    benchmark::DoNotOptimize(sum);
    const uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] = measured ? static_cast<double>(allocs) / static_cast<double>(measured) : 0.0;
    // One unit here is a single aimer asked for both its direction and its offset, so each
    // iteration adds nine. The paused engine step is not part of the time.
    state.counters["us_per_aimer"] = benchmark::Counter(static_cast<double>(measured) * static_cast<double>(aimers.size()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------- facer and bridge

void BM_AimFacerAndBridge(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string image;
    {
        Host::TestScene probe;
        image = probe.GetEngine().AssetPath("sample/sprites.png");
    }
    const auto root = std::filesystem::temp_directory_path() / "torvik_grapple_bench";
    // Each call rebuilds the folder from nothing, so files left by an earlier call or a broken-off
    // run cannot mix in.
    std::filesystem::remove_all(root);
    WriteAnimationAssets(root, image);
    // Written after the shared assets because it builds on their atlas and clips. The names are a
    // base state with a suffix: IDLE has up and down forms and WALK has left and right ones, the
    // same pairs that are listed on the bridge below.
    WriteAssetFile(root / "anim/aim.controller.json", R"({
  "atlas": "anim/atlas", "defaultState": "IDLE",
  "states": [
    {"name": "IDLE", "clip": "idle"}, {"name": "IDLE_UP", "clip": "jump"}, {"name": "IDLE_DOWN", "clip": "fall"},
    {"name": "WALK", "clip": "walk"}, {"name": "WALK_RIGHT", "clip": "walk"}, {"name": "WALK_LEFT", "clip": "left_walk"}
  ]
})");
    {
        // This block closes the scene before its asset folder is removed.
        Host::TestScene scene(AnimationConfig(root));
        auto& e = scene.GetEngine();
        BuildRows(e, {std::string(static_cast<size_t>(count) * 6 + 10, '#')});
        std::vector<TestCharacter> heroes;
        for (int i = 0; i < count; ++i) {
            e.BeginBatch();
            TestCharacter hero = MakeCharacter(e, {4.0f + static_cast<float>(i) * 6, 1});
            // The aimer goes on the character's object, while the facer, animator and renderer go
            // on the sprite child.
            auto& aimer = hero.object->AddComponent<Kinetra::ProjectileAimer>();
            aimer.aimType = Kinetra::ProjectileAimingTypes::EIGHT_WAY;
            auto& sprite = e.CreateObject("Sprite", &hero.object->Transform());
            sprite.AddComponent<Host::SpriteRenderer>();
            sprite.AddComponent<Host::Animator>().controller = Host::AnimatorController::Load("anim/aim");
            sprite.AddComponent<Kinetra::EngraSpriteAimDirectionFacer>();
            auto& bridge = hero.object->AddComponent<Kinetra::RovantAnimationBridge_2DWithModifiers>();
            // A state takes an aim form only if it is listed here, and each form needs a state of
            // that name in the controller file; adding a state to one side means adding it to the
            // other.
            bridge.statesWithAimUpModifer = {Kinetra::AnimationState::IDLE};
            bridge.statesWithAimDownModifer = {Kinetra::AnimationState::IDLE};
            bridge.statesWithLeftRightModifer = {Kinetra::AnimationState::WALK};
            e.EndBatch();
            heroes.push_back(hero);
        }
        Measure(state, scene, count, [&](uint64_t frame) {
            // Up for t below 20, down until 40, then level. The hero stands still through all of
            // this, so IDLE is the state that gets the aim forms. It walks right from 60 to 74 and
            // left from 90 to 104; the equal 15 frames each way bring it back, so it stays on the
            // floor however long the run is.
            const uint64_t t = frame % 120; // aim up, down, level; walk right and back left
            for (TestCharacter& h : heroes) {
                h.input->vertical = t < 20 ? 1.0f : (t < 40 ? -1.0f : 0.0f);
                h.input->horizontal = t >= 60 && t < 75 ? 1.0f : (t >= 90 && t < 105 ? -1.0f : 0.0f);
            }
        });
    }
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_SwingingAndRetracting)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FansAndCombos)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
// No Arg here, because this benchmark uses a fixed set of aimers and does not read range(0).
BENCHMARK(BM_AimTypes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AimFacerAndBridge)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
