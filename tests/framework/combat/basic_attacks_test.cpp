// The attack system on a character: which row is wanted (buttons, locations, cool-downs,
// ammunition), the hit-box window of a melee row and the shot of a projectile row.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "framework/combat/basic_attacks.hpp"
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

// One frame of the scene. It turns frame counts into seconds and is also the tolerance of the
// timing checks, since an event can only be seen at a frame boundary.
constexpr float kDt = 1.0f / 60;

// The name is taken from the button and not from the place in the list, so tests that look up
// "Row1" by index 1 must keep the two in step. The defaults give a short attack that is allowed
// anywhere and has no cool-down.
BasicAttackData Row(int button, AttackLocation location = AttackLocation::ANY, float attackTime = 0.1f,
                    float coolDown = 0) {
    BasicAttackData row;
    row.name = "Row" + std::to_string(button);
    row.attackType = AttackType::MELEE;
    row.attackLocation = location;
    row.attackTime = attackTime;
    row.coolDown = coolDown;
    row.actionButtonIndex = button;
    return row;
}

// hitBox and items stay null unless the options ask for them. A test that passed no stones must
// not touch `items`.
struct Rig {
    TestCharacter body;
    ActionInput* input = nullptr;
    Kinetra::BasicAttacks* attacks = nullptr;
    Kinetra::CharacterHitBox* hitBox = nullptr;
    Kinetra::ItemManager* items = nullptr;
};

struct RigOptions {
    std::vector<BasicAttackData> rows;
    float feetAbove = 0;       // above the floor
    // An empty optional and 0 are different cases: no inventory component at all, or an inventory
    // with nothing in it. Both must refuse a shot that needs ammunition.
    std::optional<int> stones; // an inventory holding this many stones; none: no inventory
    bool withHitBox = false;   // a hit box for row 0
};

// Takes the options by value because it writes the new hit box into rows[0] before handing the
// rows to the attack system. The caller's rows stay as they were.
Rig MakeRig(Host::Engine& engine, RigOptions options) {
    BuildRows(engine, {std::string(40, '#')});
    Rig r;
    engine.BeginBatch();
    r.body = MakeCharacter(engine, {5, 1 + options.feetAbove});
    r.input = &r.body.object->AddComponent<ActionInput>();
    r.body.character->input = r.input;
    if (options.withHitBox) {
        r.hitBox = &AddHitBox(engine, &r.body.object->Transform(), {6, 2});
        // Needs at least one row whenever withHitBox is set. The box sits a unit to the right of
        // the character, which stands at x 5.
        options.rows[0].hitBox = r.hitBox;
    }
    if (options.stones) {
        r.items = &r.body.object->AddComponent<Kinetra::ItemManager>();
        r.items->collectibleItems = {{"stone", 3, *options.stones}};
    }
    r.attacks = &r.body.object->AddComponent<Kinetra::BasicAttacks>();
    r.attacks->attacks = options.rows;
    engine.EndBatch();
    return r;
}

// Presses action button `button` for one frame.
void Press(Host::TestScene& scene, Rig& r, int button) {
    // The button is reset to NONE after the step, so one call can start at most one attack.
    r.input->actions[static_cast<size_t>(button)] = ButtonState::DOWN;
    scene.Step();
    r.input->actions[static_cast<size_t>(button)] = ButtonState::NONE;
}

// ---- Cool-downs

struct CoolDownCase {
    const char* name;
    int button; // pressed after the cooled-down row 1 ended
    float secondsAfterTheEnd;
    bool wanted;
};

void PrintTo(const CoolDownCase& c, std::ostream* os) {
    *os << c.name;
}

class AttackCoolDown : public ::testing::TestWithParam<CoolDownCase> {
protected:
    Host::TestScene scene;
};

// A row that is cooling down stops the search through the list instead of being skipped. Rows
// before it can still be chosen; rows after it are blocked even with a free button and no
// cool-down of their own.
TEST_P(AttackCoolDown, BlocksItsRowAndTheRowsAfterIt) {
    const CoolDownCase& c = GetParam();
    // The rows stand in the order of their buttons, so index, button and name agree. Only row 1
    // has a cool-down, of 1 s.
    Rig r = MakeRig(scene.GetEngine(),
                    {{Row(0), Row(1, AttackLocation::ANY, 0.1f, 1), Row(2)}, 0, std::nullopt, false});
    scene.Step(10);
    Press(scene, r, 1);
    ASSERT_EQ(r.attacks->ActiveAttackName(), std::optional<std::string>("Row1"));
    // The cool-down is measured from the end of the attack, so the waiting time below must start
    // there and not at the press.
    while (r.attacks->IsAttacking())
        scene.Step();
    // This is the configured length, which does not run down; GetAttackCoolDownRemaining below
    // gives what is left of it.
    EXPECT_FLOAT_EQ(r.attacks->GetAttackCoolDown(1), 1);
    EXPECT_EQ(r.attacks->GetAttackCoolDown(0), 0);
    scene.RunFor(c.secondsAfterTheEnd);
    // After 0.5 s about half a second is left; after 1.05 s nothing is. The extra 0.05 s is three
    // frames, enough to keep rounding away from the boundary.
    EXPECT_EQ(r.attacks->GetAttackCoolDownRemaining(1) > 0, c.secondsAfterTheEnd < 1);
    r.input->actions[static_cast<size_t>(c.button)] = ButtonState::DOWN;
    EXPECT_EQ(r.attacks->WantsAttack(), c.wanted);
}

// Buttons 1 and 2 are each tried during and after the cool-down, so their refusal is tied to the
// timer. Button 0 is tried only during it, where it must still work.
INSTANTIATE_TEST_SUITE_P(Table, AttackCoolDown,
                         ::testing::Values(CoolDownCase{"ARowBeforeIsStillWanted", 0, 0.5f, true},
                                           CoolDownCase{"ItsOwnRowIsBlocked", 1, 0.5f, false},
                                           CoolDownCase{"ALaterRowWithoutCoolDownIsBlocked", 2, 0.5f, false},
                                           CoolDownCase{"ItsOwnRowAfterTheCoolDown", 1, 1.05f, true},
                                           CoolDownCase{"ALaterRowAfterTheCoolDown", 2, 1.05f, true}));

// ---- Buttons and locations

struct WantCase {
    const char* name;
    AttackLocation location;
    ButtonState button;
    ButtonState jump;
    bool inTheAir;
    bool wanted;
};

void PrintTo(const WantCase& c, std::ostream* os) {
    *os << c.name;
}

class AttackWanted : public ::testing::TestWithParam<WantCase> {
protected:
    Host::TestScene scene;
};

TEST_P(AttackWanted, ByButtonAndLocation) {
    const WantCase& c = GetParam();
    // Six units up leaves the character falling for the whole check; at 0 it stands on the floor.
    Rig r = MakeRig(scene.GetEngine(), {{Row(0, c.location)}, c.inTheAir ? 6.0f : 0.0f, std::nullopt, false});
    scene.Step(c.inTheAir ? 8 : 10); // in the air: past the grounded leeway
    // Confirms the state the case is named for. Without it a location row could pass for the wrong
    // reason.
    ASSERT_EQ(r.body.character->Grounded(), !c.inTheAir);
    // Both buttons are set without a step, so the jump has not happened yet. In the jump-frame
    // case the character is still on the ground, and the pressed jump button alone must refuse the
    // GROUNDED row.
    r.input->actions[0] = c.button;
    r.input->jump = c.jump;
    EXPECT_EQ(r.attacks->WantsAttack(), c.wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttackWanted,
    ::testing::Values(
        WantCase{"APressIsWanted", AttackLocation::ANY, ButtonState::DOWN, ButtonState::NONE, false, true},
        WantCase{"AHeldButtonIsNot", AttackLocation::ANY, ButtonState::HELD, ButtonState::NONE, false, false},
        WantCase{"AReleaseIsNot", AttackLocation::ANY, ButtonState::UP, ButtonState::NONE, false, false},
        WantCase{"GroundedOnTheGround", AttackLocation::GROUNDED, ButtonState::DOWN, ButtonState::NONE, false,
                 true},
        WantCase{"GroundedRefusedOnTheJumpFrame", AttackLocation::GROUNDED, ButtonState::DOWN,
                 ButtonState::DOWN, false, false},
        WantCase{"GroundedRefusedInTheAir", AttackLocation::GROUNDED, ButtonState::DOWN, ButtonState::NONE,
                 true, false},
        WantCase{"AirborneInTheAir", AttackLocation::AIRBORNE, ButtonState::DOWN, ButtonState::NONE, true,
                 true},
        WantCase{"AirborneRefusedOnTheGround", AttackLocation::AIRBORNE, ButtonState::DOWN, ButtonState::NONE,
                 false, false},
        WantCase{"AnyButSpecialOnTheGround", AttackLocation::ANY_BUT_SPECIAL, ButtonState::DOWN,
                 ButtonState::NONE, false, true}));

// ---- A melee row

TEST(BasicAttacks, AMeleeRowOpensItsHitBoxForItsFractionOfTheAttack) {
    Host::TestScene scene;
    BasicAttackData row = Row(0, AttackLocation::ANY, 0.4f);
    // The limits are fractions of attackTime: 0.25 × 0.4 s = 0.1 s and 0.75 × 0.4 s = 0.3 s, the
    // times checked at the end.
    row.attackHitBoxStart = 0.25f;
    row.attackHitBoxEnd = 0.75f;
    row.damageAmount = 2;
    Rig r = MakeRig(scene.GetEngine(), {{row}, 0, std::nullopt, true});
    scene.Step(10);
    int finished = 0;
    auto sub = r.body.character->AttackFinished.Subscribe(
        [&](Host::Object*, const Kinetra::AttackEventArgs&) { ++finished; });
    Press(scene, r, 0); // the attack's first frame
    std::optional<float> firstOn, lastOn;
    float attackEnd = 0;
    // Forty frames are about 0.67 s, long enough to see the 0.4 s attack end and to catch a box
    // that opens again or a second finish event.
    for (int frame = 1; frame <= 40; ++frame) {
        // The press has already used one frame, so frame 1 stands for 1/60 s into the attack, and
        // the state is read before the next step.
        const float t = static_cast<float>(frame) * kDt; // time into the attack after this frame
        if (r.hitBox->myCollider->Enabled()) {
            if (!firstOn) firstOn = t;
            lastOn = t;
        }
        // The attack ends one frame after it was last seen running. If that was at frame 23, the
        // result is 23/60 + 1/60 = 0.4 s.
        if (r.attacks->IsAttacking()) attackEnd = t + kDt;
        scene.Step();
    }
    // Both are read through the optional below, so a box that never opened has to stop the test
    // here.
    ASSERT_TRUE(firstOn && lastOn);
    EXPECT_NEAR(*firstOn, 0.1f, kDt + 1e-4f);
    EXPECT_NEAR(*lastOn, 0.3f, kDt + 1e-4f);
    EXPECT_NEAR(attackEnd, 0.4f, kDt + 1e-4f);
    EXPECT_EQ(finished, 1);
    // The row's damage has reached the hit box, which is where a target would read it.
    EXPECT_EQ(r.hitBox->damageInfo.Amount(), 2);
}

TEST(BasicAttacks, AttackSystemWithMovementControlHoldsItForTheAttack) {
    Host::TestScene scene;
    Rig r = MakeRig(scene.GetEngine(), {{Row(0, AttackLocation::ANY, 0.2f)}, 0, std::nullopt, false});
    // The system is changed after the rig was built but before the first press, and the row
    // through the system's own list, since it holds its own copy of the options' rows.
    r.attacks->attackSystemWantsMovementControl = true;
    r.attacks->attacks[0].blockJump = true;
    scene.Step(10);
    Press(scene, r, 0);
    EXPECT_EQ(r.body.character->ActiveMovement(), r.attacks);
    // Movement control must stay with the attack although a jump is asked for from the ground,
    // where it would otherwise be possible.
    r.input->jump = ButtonState::DOWN;
    scene.Step();
    r.input->jump = ButtonState::NONE;
    EXPECT_EQ(r.body.character->ActiveMovement(), r.attacks) << "the running attack blocks the jump";
    // With the two frames before it this is well past the 0.2 s of the attack, so control must
    // have gone back by then.
    scene.RunFor(0.25f);
    EXPECT_FALSE(r.attacks->IsAttacking());
    EXPECT_NE(r.body.character->ActiveMovement(), r.attacks);
}

// ---- A projectile row

struct ShotCase {
    const char* name;
    std::optional<int> stones; // none: no inventory
    bool wanted;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectileRow : public ::testing::TestWithParam<ShotCase> {
protected:
    static Host::EngineConfig Config() {
        Host::EngineConfig config = Host::TestScene::InMemory();
        config.assetRoot = TORVIK_ASSETS_DIR; // the demo's stone
        return config;
    }
    Host::TestScene scene{Config()};
};

TEST_P(ProjectileRow, FiresOnceAfterItsDelayAndSpendsOneUnit) {
    const ShotCase& c = GetParam();
    BasicAttackData row = Row(0, AttackLocation::ANY, 0.3f);
    row.attackType = AttackType::PROJECTILE;
    row.projectileDelay = 0.1f;
    row.projectileTemplate.path = "combat/Stone";
    row.ammoType = "stone";
    row.coolDown = 1; // a projectile row starts none
    Host::Engine& engine = scene.GetEngine();
    Rig r = MakeRig(engine, {{row}, 0, c.stones, false});
    scene.Step(10);
    // Asks before anything fires. The refused cases end at the return below, which also keeps them
    // from the later lines that read the inventory and the stone count, both absent in one case.
    r.input->actions[0] = ButtonState::DOWN;
    ASSERT_EQ(r.attacks->WantsAttack(), c.wanted);
    if (!c.wanted) return;
    Press(scene, r, 0);
    std::optional<float> firedAt;
    // Thirty frames are 0.5 s, longer than the whole 0.3 s attack, so a second shot at any point
    // in it would be noticed.
    for (int frame = 1; frame <= 30; ++frame) {
        const size_t shots = engine.FindObjectsOfType<Kinetra::Projectile>().size();
        ASSERT_LE(shots, 1u) << "one shot per attack";
        // Only the first sighting counts, because the stone is found again in later frames. A
        // delay of 0.1 s is six frames, give or take the one allowed.
        if (shots == 1 && !firedAt) firedAt = static_cast<float>(frame) * kDt;
        scene.Step();
    }
    ASSERT_TRUE(firedAt);
    EXPECT_NEAR(*firedAt, 0.1f, kDt + 1e-4f);
    EXPECT_EQ(r.items->ItemCount("stone"), *c.stones - 1);
    auto* shot = engine.FindObjectOfType<Kinetra::Projectile>();
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(shot->Transform().Position().x, 5.5f) << "thrown the way the character faces";
    EXPECT_NEAR(shot->Transform().Position().y, 1.8f, 1e-3f) << "from the character's position";
    EXPECT_FALSE(r.attacks->IsAttacking());
    // The row asks for a cool-down of 1 s and only about half a second has passed, so 0 here means
    // that none was started, not that it ran out.
    EXPECT_EQ(r.attacks->GetAttackCoolDownRemaining(0), 0);
    r.input->actions[0] = ButtonState::DOWN;
    EXPECT_TRUE(r.attacks->WantsAttack()) << "no cool-down after a projectile attack";
}

// The call without an argument and the one with index 4 both meet an empty list. Neither may
// create a projectile, and Attack() has to answer false with a warning of its own.
TEST(BasicAttacks, AProjectileAtARowThatIsNotThereIsOnlyAWarning) {
    Host::TestScene scene;
    Host::LogCapture log;
    Rig r = MakeRig(scene.GetEngine(), {{}, 0, std::nullopt, false});
    scene.Step(2);
    r.attacks->InstantiateProjectile();
    r.attacks->InstantiateProjectile(4);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning,
                             "Called InstantiateProjectile() but there is no attack at index 4"));
    EXPECT_EQ(scene.GetEngine().FindObjectOfType<Kinetra::Projectile>(), nullptr);
    EXPECT_FALSE(r.attacks->Attack());
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Called Attack() but no suitable attack was found"));
}

// Three stones leave two after the shot. The other two rows stop at the check for whether the
// attack is wanted.
INSTANTIATE_TEST_SUITE_P(Table, ProjectileRow,
                         ::testing::Values(ShotCase{"WithStones", 3, true},
                                           ShotCase{"WithAnEmptyInventory", 0, false},
                                           ShotCase{"WithoutAnInventory", std::nullopt, false}));

} // namespace
