// Hit boxes and the character's hurt box: when a timed hit box is live, whom a plain and a
// multi-hit box damage in one enable, and what a hurt box passes on to its health.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "framework/combat/character_hit_box.hpp"
#include "framework/combat/character_hurt_box.hpp"
#include "host/core/log.hpp"
#include "support/combat_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::DamageInfo;
using Kinetra::DamageType;

// ---- The window of Enable(enableTime, disableTime)

struct WindowCase {
    // Names the row in test output through PrintTo, so it should tell the rule that the row
    // checks.
    const char* name;
    // Both count seconds from the call to Enable, not from one another: 0.15 and 0.25 give a
    // window 0.1 s long.
    float enableTime, disableTime;
    std::vector<int> pausedFrames; // frames in which the framework is paused
    std::vector<int> onFrames;     // frames after which the collider is on; the call's frame is 1
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class HitBoxWindow : public ::testing::TestWithParam<WindowCase> {};

// Enable is called once and the collider is then polled after each frame, so the result is the
// list of frames in which it was on. With steps of 0.1 s, the end of frame n is n - 1 steps after
// the call: a start of 0.15 is passed at 0.2, in frame 3, and an end of 0.25 at 0.3, in frame 4.
TEST_P(HitBoxWindow, OpensAndClosesInFrameTime) {
    const WindowCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::TimeManager& clock = Clock(engine, 0.1f);
    auto& owner = engine.CreateObject("Owner");
    auto& hitBox = AddHitBox(engine, &owner.Transform(), {0, 0});
    engine.Step(0.1f);
    hitBox.Init(DamageInfo(1, DamageType::PHYSICAL, {}));

    std::vector<int> on;
    hitBox.Enable(c.enableTime, c.disableTime);
    // Frame 1 is read before any step, because a start time of 0 has to switch the collider on
    // within the call itself.
    if (hitBox.myCollider->Enabled()) on.push_back(1);
    // Eight frames run well past the latest close in the table, frame 6 of the paused row, so a
    // box that opened again or stayed on would add entries to the list.
    for (int frame = 2; frame <= 8; ++frame) {
        const bool paused =
            std::find(c.pausedFrames.begin(), c.pausedFrames.end(), frame) != c.pausedFrames.end();
        // The pause wraps a single step. The engine still steps, but the hit box's timer must not
        // advance, which is why the window is expected to follow the framework's clock and not the
        // engine's.
        if (paused) clock.Pause(false);
        engine.Step(0.1f);
        if (paused) clock.UnPause(false);
        if (hitBox.myCollider->Enabled()) on.push_back(frame);
    }
    EXPECT_EQ(on, c.onFrames);
}

// Pausing frames 2 and 3 moves the first counted 0.1 s to frame 4, so the collider is on in frame
// 5 alone, two frames later than in the first row. In the last row the end, 0.15, comes before the
// start, 0.25, and the collider stays off throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, HitBoxWindow,
    ::testing::Values(WindowCase{"OnInTheThirdFrameOffInTheFourth", 0.15f, 0.25f, {}, {3}},
                      WindowCase{"FrozenWhilePaused", 0.15f, 0.25f, {2, 3}, {5}},
                      WindowCase{"OnFromTheCallWithNoStart", 0, 0.25f, {}, {1, 2, 3}},
                      WindowCase{"AnEndNotAfterTheStartNeverOpens", 0.25f, 0.15f, {}, {}}));

// ---- Whom one enable damages

enum class Victim { MobA, MobB, Owner };
enum class Kind { Plain, MultiHit };

struct TouchCase {
    const char* name;
    Kind kind;
    // The order matters for a plain box, which spends its one hit on the first victim it may
    // damage.
    std::vector<Victim> victims; // hurtables overlapping the hit box, in the order they were made
    bool reEnabled;              // switched off and on again after the first enable
    // Runs parallel to victims: entry i is the number of hits that the recorder of victim i must
    // have received by the end.
    std::vector<size_t> hits;    // per victim
};

void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

class HitBoxTouch : public ::testing::TestWithParam<TouchCase> {};

// Hurtables that merely record are laid over one hit box, the box is enabled, and the recorded
// hits are compared with the row. The same hits are counted a second time through the owner's
// AttackCausedDamage event, so a hit that lands without being reported, or the reverse, fails as
// well.
TEST_P(HitBoxTouch, DamagesWhomItMay) {
    const TouchCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(30, '#')});
    TestCharacter owner = MakeCharacter(engine, {2, 1});
    TestCharacter mobA = MakeCharacter(engine, {12, 1});
    TestCharacter mobB = MakeCharacter(engine, {20, 1});
    // The base pointer lets the rest of the test drive both kinds through the same Init, Enable
    // and ForceStop calls.
    Kinetra::CharacterHitBox* hitBox = nullptr;
    std::vector<HitRecorder*> victims;
    engine.BeginBatch();
    const Host::Vector2 at{2.5f, 3};
    if (c.kind == Kind::Plain)
        hitBox = &AddHitBox(engine, &owner.object->Transform(), at);
    else
        hitBox = &AddHitBox<Kinetra::CharacterHitBoxWithMultiHit>(engine, &owner.object->Transform(), at);
    for (size_t i = 0; i < c.victims.size(); ++i) {
        // Each victim sits 0.1 further right than the one before, at x 2.6 and then 2.7. They
        // still overlap the box at 2.5, yet each gives a different hit direction, which the checks
        // below rely on.
        auto& box = AddTrigger(engine, "Victim", nullptr, {at.x + 0.1f * static_cast<float>(i + 1), at.y});
        auto& recorder = box.GameObject().AddComponent<HitRecorder>();
        const Victim v = c.victims[i];
        // Two victims may point at the same mob. Those rows show that hits are limited per mob and
        // not per collider: MobA twice with a multi-hit box gives {1, 0}, not {1, 1}.
        recorder.mob.Reset(v == Victim::MobA   ? mobA.character
                           : v == Victim::MobB ? mobB.character
                                               : owner.character);
        victims.push_back(&recorder);
    }
    engine.EndBatch();
    int told = 0;
    auto sub = owner.character->AttackCausedDamage.Subscribe(
        [&](Host::Object*, const Kinetra::ExtraDamageInfoEventArgs&) { ++told; });
    scene.Step();
    hitBox->Init(DamageInfo(2, DamageType::FIRE, {}));
    hitBox->Enable();
    // Three steps, though one hit is expected, so that damage repeated while the overlap lasts
    // would show up in the counts.
    scene.Step(3);
    if (c.reEnabled) {
        // Stopping and enabling again must clear the memory of who was hit, which turns {1, 0}
        // into {2, 0}. The first victim is chosen again; the second does not get its turn.
        hitBox->ForceStop();
        hitBox->Enable();
        scene.Step(3);
    }

    std::vector<size_t> hits;
    size_t total = 0;
    for (HitRecorder* r : victims) {
        hits.push_back(r->hits.size());
        total += r->hits.size();
    }
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(static_cast<size_t>(told), total) << "the owner hears of every hit";
    for (size_t i = 0; i < victims.size(); ++i) {
        // A victim that was not hit has no first record to read, and front() on an empty vector is
        // undefined.
        if (victims[i]->hits.empty()) continue;
        const DamageInfo& hit = victims[i]->hits.front();
        EXPECT_EQ(hit.Amount(), 2);
        EXPECT_EQ(hit.DamageType(), DamageType::FIRE);
        EXPECT_TRUE(hit.DamageCauser == static_cast<Kinetra::IMob*>(owner.character));
        // The x part is the hit box's position minus the victim's: 2.5 - 2.6 = -0.1 for index 0
        // and 2.5 - 2.7 = -0.2 for index 1. The vector is not normalised.
        EXPECT_NEAR(hit.Direction().x, -0.1f * static_cast<float>(i + 1), 1e-4f)
            << "from the victim to the hit box";
        EXPECT_NEAR(hit.Direction().y, 0, 1e-4f);
    }
}

// In the rows with the owner's own hurtable, that victim comes first on purpose. The expected {0,
// 1} shows that a plain box skips it without using up its single hit.
INSTANTIATE_TEST_SUITE_P(
    Table, HitBoxTouch,
    ::testing::Values(
        TouchCase{"PlainHitsOnlyTheFirstOfTwo", Kind::Plain, {Victim::MobA, Victim::MobB}, false, {1, 0}},
        TouchCase{"MultiHitHitsBoth", Kind::MultiHit, {Victim::MobA, Victim::MobB}, false, {1, 1}},
        TouchCase{"PlainHitsAMobOnce", Kind::Plain, {Victim::MobA, Victim::MobA}, false, {1, 0}},
        TouchCase{"MultiHitHitsAMobOnce", Kind::MultiHit, {Victim::MobA, Victim::MobA}, false, {1, 0}},
        TouchCase{"PlainHitsAgainWhenReEnabled", Kind::Plain, {Victim::MobA, Victim::MobB}, true, {2, 0}},
        TouchCase{
            "MultiHitHitsAMobAgainWhenReEnabled", Kind::MultiHit, {Victim::MobA, Victim::MobA}, true, {2, 0}},
        TouchCase{"PlainSkipsTheOwnersOwn", Kind::Plain, {Victim::Owner, Victim::MobA}, false, {0, 1}},
        TouchCase{
            "MultiHitSkipsTheOwnersOwn", Kind::MultiHit, {Victim::Owner, Victim::MobB}, false, {0, 1}}));

TEST(CharacterHitBox, WithoutAColliderItLogsAndActsOnNothing) {
    Host::TestScene scene;
    // The capture starts before the component is added, so a message logged during its set-up is
    // caught too.
    Host::LogCapture log;
    auto& owner = scene.Create("Owner");
    auto& bare = scene.Create("Bare", &owner.Transform()).AddComponent<Kinetra::CharacterHitBox>();
    scene.Step();
    bare.Init(DamageInfo(1, DamageType::PHYSICAL, {}));
    bare.Enable();
    // Both forms of Enable are called, then ForceStop, since each of them has to cope with there
    // being no collider to switch.
    bare.Enable(0, 1);
    scene.Step(3);
    bare.ForceStop();
    EXPECT_TRUE(log.Contains("A CharacterHitBox must be on the same GameObject as a Collider2D"));
    EXPECT_FALSE(bare.HasHit());
}

// ---- The hurt box

struct HurtCase {
    const char* name;
    bool hurtBoxEnabled;
    DamageType type;
    // The rows for a disabled box show the starting values, 3 health and 3 lives. A physical hit
    // of 1 leaves 2 health; an automatic kill leaves 0 health and takes one life.
    int healthAfter, livesAfter;
};

void PrintTo(const HurtCase& c, std::ostream* os) {
    *os << c.name;
}

class HurtBoxDamage : public ::testing::TestWithParam<HurtCase> {};

// Damage is called directly, with no hit box or overlap, so the enabled flag of the hurt box is
// the one thing that decides whether health changes.
TEST_P(HurtBoxDamage, PassesHitsOnOnlyWhileEnabled) {
    const HurtCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(20, '#')});
    Fighter f = MakeFighter(engine, {5, 1});
    scene.Step();
    f.hurtBox->Enabled(c.hurtBoxEnabled);
    f.hurtBox->Damage(DamageInfo(1, c.type, {}));
    EXPECT_EQ(f.health->CurrentHealth(), c.healthAfter);
    EXPECT_EQ(f.health->CurrentLives(), c.livesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HurtBoxDamage,
    ::testing::Values(HurtCase{"EnabledTakesAHit", true, DamageType::PHYSICAL, 2, 3},
                      HurtCase{"EnabledAutoKillKills", true, DamageType::AUTO_KILL, 0, 2},
                      HurtCase{"DisabledIgnoresAHit", false, DamageType::PHYSICAL, 3, 3},
                      HurtCase{"DisabledIgnoresAutoKill", false, DamageType::AUTO_KILL, 3, 3}));

// Both boxes belong to another character and lie in the fighter's column, at heights 1.5 and 2.
// The second kill reaches a fighter who is already dead and must not count again.
TEST(CharacterHurtBox, TwoAutoKillBoxesEnteredInOneStepTakeOneLife) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(30, '#')});
    TestCharacter hazard = MakeCharacter(engine, {20, 1});
    Fighter f = MakeFighter(engine, {5, 1});
    engine.BeginBatch();
    auto& first = AddHitBox(engine, &hazard.object->Transform(), {5, 1.5f});
    auto& second = AddHitBox(engine, &hazard.object->Transform(), {5, 2});
    engine.EndBatch();
    int died = 0;
    auto sub = f.health->Died.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { ++died; });
    scene.Step();
    for (auto* box : {&first, &second}) {
        // The amount is 0, so the death can come from the damage type alone.
        box->Init(DamageInfo(0, DamageType::AUTO_KILL, {}));
        // Both boxes go live before the next step, which puts both contacts into that same step.
        box->Enable();
    }
    scene.Step(3);
    // Lives drop from 3 to 2, while the event count and the reaction count each have to be exactly
    // 1: a doubled death could otherwise hide in one of them.
    EXPECT_EQ(f.health->CurrentLives(), 2);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(f.reactions->deaths, 1);
}

TEST(CharacterHurtBox, WithoutAHealthItLogsAndTakesNothing) {
    Host::TestScene scene;
    Host::LogCapture log;
    auto& hurt = scene.Create("Loose").AddComponent<Kinetra::CharacterHurtBox>();
    scene.Step();
    // Both overloads are tried, the full damage record and the bare amount. Neither has a health
    // to pass the hit to, and the box must still answer Mob and IsInvulnerable afterwards.
    hurt.Damage(DamageInfo(1, DamageType::AUTO_KILL, {}));
    hurt.Damage(2);
    EXPECT_TRUE(log.Contains("Unable to find CharacterHealth for CharacterHurtBox"));
    EXPECT_EQ(hurt.Mob(), nullptr);
    EXPECT_FALSE(hurt.IsInvulnerable());
}

} // namespace
