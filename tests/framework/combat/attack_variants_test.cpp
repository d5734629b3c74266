// Attack systems beyond the basic one: combos queued inside a running attack, fans of shots,
// auto-fire while held, the dash and the power bomb.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/combat/attack_variants.hpp"
#include "framework/combat/multi_projectile_attacks.hpp"
#include "framework/combat/projectile.hpp"
#include "framework/items/item_manager.hpp"
#include "host/core/log.hpp"
#include "support/combat_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::AttackLocation;
using Kinetra::AttackType;
using Kinetra::BasicAttackData;
using Kinetra::ButtonState;
using Kinetra::ComboAttackData;
using Kinetra::ComboType;

// The row type is a parameter so that combo and multi-projectile rows get the same base values as
// a plain melee row. A caller that needs another kind of attack overwrites attackType afterwards,
// as the fan test does.
template <class Row = BasicAttackData>
Row MakeRow(const std::string& name, int button, float attackTime) {
    Row row;
    row.name = name;
    row.attackType = AttackType::MELEE;
    row.attackLocation = AttackLocation::ANY;
    row.attackTime = attackTime;
    row.actionButtonIndex = button;
    return row;
}

// What a test needs to drive one character. The pointers refer to components added to the body's
// object, so they are valid only as long as that object is. `items` stays null unless the set-up
// function adds an inventory.
template <class Attacks>
struct Rig {
    TestCharacter body;
    ActionInput* input = nullptr;
    Attacks* attacks = nullptr;
    Kinetra::ItemManager* items = nullptr;
};

// A character on a long floor (its feet `feetAbove` over it) with an attack system of kind
// `Attacks`, set up by `setUp` in the same batch.
template <class Attacks, class SetUp>
Rig<Attacks> MakeRig(Host::Engine& engine, float feetAbove, SetUp&& setUp,
                     const std::string& floor = std::string(60, '#')) {
    // The floor is a single row whose top lies at y 1, which is why the character's feet go to 1 +
    // feetAbove below. A blank in the string leaves a gap, as the dash test uses for its pit.
    BuildRows(engine, {floor});
    Rig<Attacks> r;
    engine.BeginBatch();
    r.body = MakeCharacter(engine, {20, 1 + feetAbove});
    Host::GameObject& o = *r.body.object;
    r.input = &o.AddComponent<ActionInput>();
    r.body.character->input = r.input;
    r.attacks = &o.AddComponent<Attacks>();
    // Runs last, so the set-up function finds body, input and attacks already filled in, and
    // before EndBatch, so the rows are in place when the batch closes.
    setUp(r);
    engine.EndBatch();
    return r;
}

// Shows the button as DOWN for exactly one frame and then as NONE, without an UP frame between. On
// return the system has already processed the press, so a basic attack is in its first frame.
template <class Attacks>
void Press(Host::TestScene& scene, Rig<Attacks>& r, int button) {
    r.input->actions[static_cast<size_t>(button)] = ButtonState::DOWN;
    scene.Step();
    r.input->actions[static_cast<size_t>(button)] = ButtonState::NONE;
}

// A missing attack name becomes "-", the same mark ComboCase::next uses, so that "nothing runs"
// can be compared like any other name.
std::string Running(const Kinetra::Character& c) {
    return c.AttackName().value_or("-");
}

// ---------------------------------------------------------------- combos

struct ComboCase {
    const char* name;
    int first;         // the button of the chain's first attack
    int followUp;      // pressed while it runs
    bool dummyInReach; // something for the first attack to hit
    const char* next;  // the attack after the first one; "-" for none
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ComboCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds a new fixture for each table row, so no queue, hit or position carries over
// from one case to the next.
class Combo : public ::testing::TestWithParam<ComboCase> {
protected:
    Host::TestScene scene;
};

TEST_P(Combo, AFollowUpIsQueuedAndStartsTheFrameAfterTheRunningAttackEnds) {
    const ComboCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    auto r = MakeRig<Kinetra::ComboAttacks>(engine, 0, [&](auto& rig) {
        // A basic row first: the combo rows come after it in the full list.
        rig.attacks->attacks = {MakeRow("Basic", 0, 1.0f)};
        auto& hitBox = AddHitBox(engine, &rig.body.object->Transform(), {20.9f, 1.8f});
        auto a = MakeRow<ComboAttackData>("A", 0, 0.3f);
        a.hitBox = &hitBox;
        // The box is open for the first half of A, 0.5 × 0.3 s = 0.15 s. The follow-up is pressed
        // about 0.1 s in, so a dummy in reach has been hit by then, which is what P depends on.
        a.attackHitBoxStart = 0;
        a.attackHitBoxEnd = 0.5f;
        a.damageAmount = 1;
        auto x = MakeRow<ComboAttackData>("X", 2, 0.3f);
        auto b = MakeRow<ComboAttackData>("B", 1, 0.2f);
        b.initialAttack = "A";
        // The window counts in fractions of the initial attack: 0.2 to 0.8 of A's 0.3 s is 0.06 s
        // to 0.24 s. The follow-up press after six frames, 0.1 s, falls inside it.
        b.minWindowTime = 0.2f;
        b.maxWindowTime = 0.8f;
        auto p = MakeRow<ComboAttackData>("P", 3, 0.2f);
        // P names A as its initial attack just as B does, but it also needs A to have hit
        // something. The two table rows for button 3 differ only in the dummy.
        p.comboType = ComboType::POST_HIT;
        p.initialAttack = "A";
        // C uses the same button as B and stands before it in the list, but names no initial
        // attack. No table row expects it: the press during A must pass over C and reach B, and
        // the press during X must start nothing.
        auto cancel = MakeRow<ComboAttackData>("C", 1, 0.2f);
        cancel.comboType = ComboType::CANCEL;
        rig.attacks->comboAttacks = {a, x, cancel, b, p};
        if (c.dummyInReach) {
            // Centred at x 21, a tenth of a unit from the hit box's centre at 20.9 and at the same
            // height, so the two overlap without the character moving.
            auto& dummy = AddTrigger(engine, "Dummy", nullptr, {21, 1.8f});
            dummy.GameObject().AddComponent<HitRecorder>();
        }
    });
    // Lets the character settle on the floor before the first press.
    scene.Step(10);
    Press(scene, r, c.first);
    EXPECT_EQ(Running(*r.body.character), "-") << "the first attack of a chain is queued on its press";
    scene.Step();
    // Button 0 leads to A and button 2 to X, the only two first attacks in the table.
    const std::string first = c.first == 0 ? "A" : "X";
    ASSERT_EQ(Running(*r.body.character), first) << "and starts a frame later";
    scene.Step(6);
    Press(scene, r, c.followUp);
    int framesLeft = 0;
    // A and X last 0.3 s, about 18 frames, so the bound of 100 only matters if the attack never
    // ends; the test then fails instead of hanging. The name is checked too, so the loop also
    // stops if the next attack takes over without a gap.
    while (r.attacks->IsAttacking() && Running(*r.body.character) == first && framesLeft < 100) {
        scene.Step();
        ++framesLeft;
    }
    EXPECT_EQ(Running(*r.body.character), "-") << "the frame the first attack ended in";
    scene.Step();
    EXPECT_EQ(Running(*r.body.character), c.next) << "the frame after it";
    // -1 is the empty queue. It must be empty in the refused cases and also after B or P has
    // started, or the follow-up would run a second time.
    EXPECT_EQ(r.attacks->queuedAttack, -1);
}

// The first two rows press the same follow-up button and differ only in the first attack, which
// shows that B is bound to A. The last two do the same for the hit that P needs.
INSTANTIATE_TEST_SUITE_P(Table, Combo,
                         ::testing::Values(ComboCase{"QueuedAfterItsInitialAttack", 0, 1, false, "B"},
                                           ComboCase{"NotAfterAnotherAttack", 2, 1, false, "-"},
                                           ComboCase{"PostHitAfterAHit", 0, 3, true, "P"},
                                           ComboCase{"PostHitWithoutAHit", 0, 3, false, "-"}));

// ---------------------------------------------------------------- fans

struct FanCase {
    const char* name;
    // 1 for right and -1 for left. The number serves as the horizontal input that turns the
    // character and as the factor that mirrors the expected directions.
    int facing;
};

void PrintTo(const FanCase& c, std::ostream* os) {
    *os << c.name;
}

class Fan : public ::testing::TestWithParam<FanCase> {
protected:
    // Static because it supplies the initializer of `scene`, which runs while the fixture is still
    // being built. It keeps the in-memory set-up and adds only the asset root, needed to load the
    // stone template.
    static Host::EngineConfig Config() {
        Host::EngineConfig config = Host::TestScene::InMemory();
        config.assetRoot = TORVIK_ASSETS_DIR; // the demo's stone
        return config;
    }
    Host::TestScene scene{Config()};
};

TEST_P(Fan, ThreeShotsOnTheirOwnDelaysAndAnglesSpendThreeUnits) {
    const FanCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    auto r = MakeRig<Kinetra::MultiProjectileAttacks>(engine, 0, [&](auto& rig) {
        Host::GameObject& o = *rig.body.object;
        rig.items = &o.AddComponent<Kinetra::ItemManager>();
        // The last number is the count held: five stones, of which three shots must leave two.
        rig.items->collectibleItems = {{"stone", 9, 5}};
        auto row = MakeRow<Kinetra::MultiProjectileAttackData>("Fan", 0, 0.15f); // shorter than the last delay
        row.attackType = AttackType::PROJECTILE;
        row.ammoType = "stone";
        // The first element spells out std::pair so that the list's type can be deduced; the bare
        // braces after it are then converted to that type.
        for (auto [delay, angle] : {std::pair{0.0f, 0.0f}, {0.1f, 15.0f}, {0.2f, -15.0f}}) {
            Kinetra::MultiProjectileData shot;
            shot.projectileTemplate.path = "combat/Stone";
            shot.delay = delay;
            shot.angleOffset = angle;
            shot.positionOffset = {0.5f, 0.2f};
            row.projectileData.push_back(shot);
        }
        // Two lists share this name: the system's projectileData holds attack rows, and the row's
        // projectileData holds the shots of one attack.
        rig.attacks->projectileData = {row};
    });
    scene.Step(5);
    // Two frames of input turn the character and also move it a little. The input is then released
    // and the position read only afterwards, so startX is where the shot leaves from and not the
    // spawn point.
    r.input->horizontal = static_cast<float>(c.facing);
    scene.Step(2);
    r.input->horizontal = 0;
    scene.Step(2);
    ASSERT_EQ(r.body.character->LastFacedDirection(), c.facing);
    const float startX = r.body.object->Transform().Position().x;
    Press(scene, r, 0);
    struct Seen {
        float at;
        Host::Vector2 direction;
        Host::Vector3 from;
    };
    std::vector<Seen> shots;
    // A stone stays in the scene for many frames and is found again in each of them. Remembering
    // the pointers records each one only once, with the direction and position it had when first
    // seen.
    std::vector<Kinetra::Projectile*> known;
    // The search comes before the step, so frame 1 sees what the press itself produced and notes
    // time 0. A delay of 0.1 s is six frames, so that shot is expected around frame 7, where (7 -
    // 1) / 60 gives 0.1.
    for (int frame = 1; frame <= 30; ++frame) {
        for (Kinetra::Projectile* p : engine.FindObjectsOfType<Kinetra::Projectile>()) {
            if (std::find(known.begin(), known.end(), p) != known.end()) continue;
            known.push_back(p);
            shots.push_back({static_cast<float>(frame - 1) / 60, p->direction, p->Transform().Position()});
        }
        scene.Step();
    }
    // Has to be fatal, because the checks below index the first three shots.
    ASSERT_EQ(shots.size(), 3u);
    const float f = static_cast<float>(c.facing);
    const float cos15 = std::cos(15 * Host::Mathf::Deg2Rad), sin15 = std::sin(15 * Host::Mathf::Deg2Rad);
    // Only x turns with the facing, while a positive angle points up on both sides. For 15 degrees
    // that is about (0.97, 0.26) facing right and (-0.97, 0.26) facing left.
    const std::vector<Host::Vector2> expected = {{f, 0}, {f * cos15, sin15}, {f * cos15, -sin15}};
    const std::vector<float> delays = {0, 0.1f, 0.2f};
    for (size_t i = 0; i < 3; ++i) {
        // One and a half frames are 0.025 s, well below the 0.1 s between shots, so shots fired in
        // the wrong order could not pass.
        EXPECT_NEAR(shots[i].at, delays[i], 1.5f / 60) << i;
        EXPECT_NEAR(shots[i].direction.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(shots[i].direction.y, expected[i].y, 1e-4f) << i;
    }
    EXPECT_NEAR(shots[0].from.x, startX + 0.5f * f, 0.05f) << "the offset mirrors with the facing";
    EXPECT_EQ(r.items->ItemCount("stone"), 2) << "one unit per shot";
    EXPECT_FALSE(r.attacks->IsAttacking());
}

INSTANTIATE_TEST_SUITE_P(Table, Fan, ::testing::Values(FanCase{"FacingRight", 1}, FanCase{"FacingLeftMirrored", -1}));

TEST(Fans, AShotCannotBeAskedForDirectly) {
    Host::TestScene scene;
    Host::LogCapture log;
    // The set-up is empty on purpose: the call has to be refused with this warning even though
    // there is no row to look up.
    auto r = MakeRig<Kinetra::MultiProjectileAttacks>(scene.GetEngine(), 0, [](auto&) {});
    scene.Step();
    r.attacks->InstantiateProjectile(0);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning,
                             "Multi-projectile attack does not support InstantiateProjectile() being called directly"));
}

// ---------------------------------------------------------------- auto-fire

TEST(AutoFire, AHeldButtonStartsTheNextAttackTheFrameAfterEachEnds) {
    Host::TestScene scene;
    auto r = MakeRig<Kinetra::BasicAttacksWithAutoFire>(scene.GetEngine(), 0, [](auto& rig) {
        rig.attacks->attacks = {MakeRow("Shoot", 0, 0.2f)};
    });
    scene.Step(10);
    // The first frame shows DOWN and the later ones HELD, as a real button would. With plain basic
    // attacks HELD starts nothing, so each later start comes from auto-fire.
    r.input->actions[0] = ButtonState::DOWN;
    scene.Step();
    r.input->actions[0] = ButtonState::HELD;
    int starts = 0, idleFrames = 0, longestIdle = 0, run = 0;
    // The attack starts in the frame of the press, so it is already running here. That first start
    // is not counted in `starts`.
    bool was = r.attacks->IsAttacking();
    ASSERT_TRUE(was);
    for (int frame = 0; frame < 60; ++frame) { // one second
        scene.Step();
        const bool now = r.attacks->IsAttacking();
        if (now && !was) ++starts;
        // Length of the current gap, set back to 0 by any attacking frame. idleFrames sums all
        // gaps, while the check below needs the longest single one.
        run = now ? 0 : run + 1;
        idleFrames += now ? 0 : 1;
        longestIdle = std::max(longestIdle, run);
        was = now;
    }
    // 0.2 s is 12 frames and one idle frame may follow, so a cycle takes about 13. Sixty frames
    // hold four whole cycles, hence at least four new starts after the first.
    EXPECT_GE(starts, 4) << "a 0.2 s attack repeats about five times a second";
    EXPECT_LE(longestIdle, 1) << "at most the frame it ended in passes without an attack";
    r.input->actions[0] = ButtonState::NONE;
    // Longer than one attack, so the one still running at the release can finish; only a new start
    // would leave the system attacking.
    scene.RunFor(0.3f);
    EXPECT_FALSE(r.attacks->IsAttacking()) << "letting go stops it";
}

// ---------------------------------------------------------------- dash

TEST(Dash, FacingLeftItMovesATenthOfAUnitPerFrameAndNeverFalls) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Clock(engine, 0.05f);
    // A ledge from x 19 to 31: the dash runs off its left end.
    auto r = MakeRig<Kinetra::DashAttack>(
        engine, 0,
        [](auto& rig) {
            rig.attacks->attacks = {MakeRow("Dash", 0, 0.4f)};
            rig.attacks->attackSystemWantsMovementControl = true;
            rig.attacks->dashSpeed = 5;
        },
        std::string(19, ' ') + std::string(12, '#'));
    // These steps are 0.02 s rather than the scene's own frame, which gives round numbers: 5
    // units/s × 0.02 s = 0.1 unit per frame.
    engine.Step(0.02f);
    r.input->horizontal = -1;
    engine.Step(0.02f);
    r.input->horizontal = 0;
    engine.Step(0.02f);
    ASSERT_EQ(r.body.character->LastFacedDirection(), -1);
    r.input->actions[0] = ButtonState::DOWN;
    engine.Step(0.02f);
    r.input->actions[0] = ButtonState::NONE;
    ASSERT_EQ(r.body.character->ActiveMovement(), r.attacks);
    // The dash lasts 0.4 s, or 20 such frames, and the press has used the first. Eighteen more
    // stay inside it, so its last frame, where control may change hands, is not measured.
    for (int frame = 0; frame < 18; ++frame) {
        const Host::Vector3 before = r.body.object->Transform().Position();
        engine.Step(0.02f);
        const Host::Vector3 after = r.body.object->Transform().Position();
        EXPECT_NEAR(after.x - before.x, -0.1f, 1e-4f) << frame;
        // The height must not change even in the frames over the pit: gravity has no say while the
        // dash holds movement control.
        EXPECT_FLOAT_EQ(after.y, before.y) << frame;
        EXPECT_FLOAT_EQ(r.body.character->Velocity().x, -5);
    }
    // From about x 20, eighteen frames of 0.1 bring the character to about 18.2. Even with 0.3
    // added that is left of the ledge's end at 19, so the level flight above did include frames
    // without floor.
    EXPECT_LT(r.body.object->Transform().Position().x + 0.3f, 19) << "past the ledge, over the pit";
    EXPECT_FALSE(r.body.character->Grounded());
}

// ---------------------------------------------------------------- power bomb

struct BombRig {
    // The test's event handler captures the whole struct by reference, so it must stay where it is
    // while events can still arrive.
    Rig<Kinetra::PowerBombAttack> rig;
    int landings = 0;
    std::string landedName;
    Host::Connection landed;
};

// Shared by the drop test and the refused cases, so that those fail for the state of the character
// and not for different settings. The range from -100 to 1 accepts falling and hovering but not a
// fast rise.
void SetUpBomb(Rig<Kinetra::PowerBombAttack>& rig) {
    rig.attacks->attacks = {MakeRow("Bomb", 0, 0.1f)};
    rig.attacks->attackSystemWantsMovementControl = true;
    rig.attacks->minVelocity = -100;
    rig.attacks->maxVelocity = 1;
}

TEST(PowerBomb, HangsThenDropsAt45ThenHoldsAfterLandingAndSaysSoOnce) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    BombRig b;
    b.rig = MakeRig<Kinetra::PowerBombAttack>(engine, 6, SetUpBomb);
    b.landed = b.rig.attacks->PowerBombLand.Subscribe([&](Host::Object*, const Kinetra::AttackEventArgs& e) {
        ++b.landings;
        b.landedName = e.Name;
    });
    // Eight frames take the character past the short leeway in which it still counts as grounded
    // after leaving the floor.
    scene.Step(8);
    ASSERT_FALSE(b.rig.body.character->Grounded());
    Press(scene, b.rig, 0);
    ASSERT_EQ(b.rig.body.character->ActiveMovement(), b.rig.attacks);
    const float hangY = b.rig.body.object->Transform().Position().y;
    // The hang is bracketed: still there after 0.45 s, over by 0.55 s. The row's attackTime of 0.1
    // s does not limit it.
    scene.RunFor(0.45f);
    EXPECT_FLOAT_EQ(b.rig.body.object->Transform().Position().y, hangY) << "it hangs";
    EXPECT_EQ(b.rig.body.character->Velocity(), (Host::Vector2{0, 0}));
    EXPECT_EQ(b.rig.attacks->AnimationState(), Kinetra::AnimationState::POWER_BOMB_CHARGE);
    scene.RunFor(0.1f);
    // Dropping: each frame takes 45 units/s² × 1/60 s off the vertical speed.
    const float v0 = b.rig.body.character->Velocity().y;
    scene.Step();
    const float v1 = b.rig.body.character->Velocity().y;
    scene.Step();
    const float v2 = b.rig.body.character->Velocity().y;
    EXPECT_NEAR(v1 - v0, -45.0f / 60, 1e-3f);
    EXPECT_NEAR(v2 - v1, -45.0f / 60, 1e-3f);
    // Six units at 45 units/s² take sqrt(12 / 45), about 0.52 s or 31 frames. The limit of 120
    // stops the loop if the bomb never lands.
    int frames = 0;
    while (!b.rig.body.character->Grounded() && frames++ < 120) scene.Step();
    ASSERT_TRUE(b.rig.body.character->Grounded());
    // One frame more, so that the attack can react to the ground before the event and the
    // animation are checked.
    scene.Step();
    EXPECT_EQ(b.landings, 1);
    EXPECT_EQ(b.landedName, "Bomb");
    EXPECT_EQ(b.rig.attacks->AnimationState(), Kinetra::AnimationState::POWER_BOMB_LAND);
    scene.RunFor(0.4f);
    EXPECT_TRUE(b.rig.attacks->IsAttacking()) << "held in place after landing";
    scene.RunFor(0.15f);
    EXPECT_FALSE(b.rig.attacks->IsAttacking());
    // Counted again after the hold, because the character stood on the ground throughout and a
    // landing raised in each of those frames would show here.
    EXPECT_EQ(b.landings, 1);
}

struct RefusedCase {
    const char* name;
    float feetAbove;
    bool rising; // jumping up at 8 units/s, faster than maxVelocity 1
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerBombRefused : public ::testing::TestWithParam<RefusedCase> {
protected:
    Host::TestScene scene;
};

TEST_P(PowerBombRefused, IsNotWanted) {
    const RefusedCase& c = GetParam();
    auto r = MakeRig<Kinetra::PowerBombAttack>(scene.GetEngine(), c.feetAbove, SetUpBomb);
    scene.Step(10);
    // Jumping gives the rising speed through the normal input path. The assertion guards the case:
    // were the speed already down to 1 or less, the refusal would have another cause.
    if (c.rising) {
        r.input->jump = ButtonState::DOWN;
        scene.Step();
        r.input->jump = ButtonState::NONE;
        scene.Step();
        ASSERT_GT(r.body.character->Velocity().y, 1);
    }
    // The button is set without a step, so WantsAttack is asked directly and no attack starts.
    r.input->actions[0] = ButtonState::DOWN;
    EXPECT_FALSE(r.attacks->WantsAttack());
}

INSTANTIATE_TEST_SUITE_P(Table, PowerBombRefused,
                         ::testing::Values(RefusedCase{"OnTheGround", 0, false},
                                           RefusedCase{"RisingTooFast", 0, true}));

TEST(PowerBomb, WithoutARowItIsNeverWantedAndSaysWhy) {
    Host::TestScene scene;
    Host::LogCapture log;
    auto r = MakeRig<Kinetra::PowerBombAttack>(scene.GetEngine(), 6, [](auto& rig) {
        // The same movement settings as in SetUpBomb, with the character in the air, so the
        // missing row is the only thing left to refuse the attack.
        rig.attacks->attackSystemWantsMovementControl = true;
        rig.attacks->minVelocity = -100;
        rig.attacks->maxVelocity = 1;
    });
    scene.Step(8);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "A PowerBombAttack needs an attack row: it will never be used"));
    r.input->actions[0] = ButtonState::DOWN;
    EXPECT_FALSE(r.attacks->WantsAttack());
}

} // namespace
