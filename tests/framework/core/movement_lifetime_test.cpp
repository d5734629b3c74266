// Movements destroyed or added while a level runs: the character rebuilds its list, keeps the
// movement in control by identity and runs on the ones that are left.
#include <gtest/gtest.h>

#include "framework/combat/basic_attacks.hpp"
#include "framework/core/movement/special_movement.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "support/character_fixture.hpp"

namespace {

using namespace TestSupport;

// Counts the calls a character makes on a movement's control path into a counter the test
// owns, so the count outlives the movement.
template <class M>
struct Counted : M {
    int ignored = 0;
    int* calls = &ignored;
    void DoMove() override {
        ++*calls;
        M::DoMove();
    }
    void GainControl() override {
        ++*calls;
        M::GainControl();
    }
    void LosingControl() override {
        ++*calls;
        M::LosingControl();
    }
    bool ForceMaintainControl() override {
        ++*calls;
        return M::ForceMaintainControl();
    }
};

// Takes control while up is held and walks right at 3.
struct Strider : Counted<Direct<Kinetra::SpecialMovement>> {
    bool WantsSpecialMove() override {
        ++*calls;
        return character->Input()->VerticalAxis() > 0;
    }
    void DoMove() override {
        Counted::DoMove();
        character->SetVelocityX(3);
        character->SetVelocityY(0);
        character->Translate(3 * Kinetra::TimeManager::FrameTime(), 0, false);
    }
};
HOST_TEST_REGISTER(Strider, "Kinetra::TestStrider");

// An attack system whose one attack starts when asked and runs beside the movement in control.
struct Swing : Kinetra::BasicAttacks {
    bool wants = false, attacking = false;
    bool WantsAttack() override { return wants; }
    bool Attack() override {
        attacking = true;
        return false;
    }
    bool IsAttacking() const override { return attacking; }
};

using Walk = Counted<WalkMovement>;
using Jump = Counted<JumpMovement>;

// A character on a long floor (feet at 1), or falling from `feetY`, holding right: a walk and a
// jump on its object, and an empty child object "Limbs" for more movements.
struct Rig {
    Host::GameObject* hero = nullptr;
    Host::GameObject* limbs = nullptr;
    Kinetra::Character* character = nullptr;
    ScriptedInput* input = nullptr;
    Walk* walk = nullptr;
    Jump* jump = nullptr;
    float X() const { return hero->Transform().Position().x; }
};

Rig MakeRig(Host::Engine& e, float feetY = 1) {
    BuildRows(e, {std::string(60, '#')});
    Rig r;
    e.BeginBatch();
    auto& o = e.CreateObject("Hero");
    o.Transform().Position({2, feetY + 0.8f, 0});
    r.input = &o.AddComponent<ScriptedInput>();
    r.input->horizontal = 1;
    o.AddComponent<Kinetra::Gravity>();
    o.AddComponent<Kinetra::BaseCollisions>();
    r.character = &o.AddComponent<Kinetra::Character>();
    r.character->input = r.input;
    AddBoxRays(*r.character);
    r.walk = &o.AddComponent<Walk>();
    r.jump = &o.AddComponent<Jump>();
    r.limbs = &e.CreateObject("Limbs", &o.Transform());
    e.EndBatch();
    r.hero = &o;
    return r;
}

bool Listed(const Kinetra::Character& c, const Kinetra::Movement* m) {
    for (Kinetra::Movement* listed : c.Movements())
        if (listed == m) return true;
    return false;
}

enum class Victim { StriderOnCharacter, StriderOnChild, DefaultWalkOnChild, OnlyWalk, OnlyJump };
enum class Heir { Walk, Jump };

struct LossCase {
    const char* name;
    Victim victim;
    bool falling; // starts in the air
    bool up;      // up held: the strider wants control
    Heir heir;
    const char* warning; // logged when a family has nothing left
};
void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.name;
}

class MovementLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(MovementLoss, TheCharacterRunsOnTheRestAndNeverCallsTheDestroyedOne) {
    const LossCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& e = scene.GetEngine();
    Rig rig = MakeRig(e, c.falling ? 8.0f : 1.0f);
    rig.input->vertical = c.up ? 1.0f : 0.0f;
    int victimCalls = 0;
    Kinetra::Movement* victim = nullptr;
    switch (c.victim) {
    case Victim::StriderOnCharacter:
    case Victim::StriderOnChild: {
        auto& s = (c.victim == Victim::StriderOnChild ? *rig.limbs : *rig.hero).AddComponent<Strider>();
        s.calls = &victimCalls;
        victim = &s;
        break;
    }
    case Victim::DefaultWalkOnChild: { // the last ground movement in the list: the default
        auto& w = rig.limbs->AddComponent<Walk>();
        w.calls = &victimCalls;
        victim = &w;
        break;
    }
    case Victim::OnlyWalk:
        rig.walk->calls = &victimCalls;
        victim = rig.walk;
        break;
    case Victim::OnlyJump:
        rig.jump->calls = &victimCalls;
        victim = rig.jump;
        break;
    }
    scene.Step(5);
    ASSERT_EQ(rig.character->ActiveMovement(), victim);
    const size_t listed = rig.character->Movements().size();

    Host::LogCapture log;
    if (&victim->GameObject() == rig.limbs) e.Destroy(*rig.limbs);
    else e.Destroy(*victim);
    scene.Step(); // destroys run at the end of the frame
    const int callsWhenGone = victimCalls;
    const Host::Vector3 before = rig.hero->Transform().Position();
    scene.Step(30);

    Kinetra::Movement* heir = c.heir == Heir::Walk ? static_cast<Kinetra::Movement*>(rig.walk) : rig.jump;
    EXPECT_EQ(rig.character->ActiveMovement(), heir);
    EXPECT_EQ(victimCalls, callsWhenGone);
    EXPECT_EQ(rig.character->Movements().size(), listed - 1);
    EXPECT_FALSE(Listed(*rig.character, victim));
    // still walking right (the heirs all move at 5), and a falling one still sinks (slowly: the
    // walk clears the vertical speed each frame)
    const Host::Vector3 after = rig.hero->Transform().Position();
    EXPECT_NEAR(after.x - before.x, 2.5f, 0.1f);
    if (c.falling) {
        EXPECT_LT(after.y, before.y - 0.1f);
    }
    if (c.warning) {
        EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, c.warning));
    } else {
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    MovementLifetime, MovementLoss,
    ::testing::Values(LossCase{"InControlOnTheCharactersObject", Victim::StriderOnCharacter, false, true, Heir::Walk, nullptr},
                      LossCase{"InControlOnAChildObject", Victim::StriderOnChild, false, true, Heir::Walk, nullptr},
                      // the walk before it becomes the default ground movement
                      LossCase{"TheDefaultGroundMovementOnAChild", Victim::DefaultWalkOnChild, false, false, Heir::Walk, nullptr},
                      // a family left empty: the other default stands in
                      LossCase{"TheOnlyGroundMovement", Victim::OnlyWalk, false, false, Heir::Jump,
                               "The character has no ground movement left"},
                      LossCase{"TheOnlyAirMovementWhileFalling", Victim::OnlyJump, true, false, Heir::Walk,
                               "The character has no air movement left"}),
    [](const ::testing::TestParamInfo<LossCase>& i) { return std::string(i.param.name); });

TEST(MovementLifetime, AMovementLeavingEarlierInTheListKeepsTheOneInControlAndEndsARunningAttack) {
    Host::TestScene scene;
    Rig rig = MakeRig(scene.GetEngine());
    auto& swing = rig.hero->AddComponent<Swing>();
    auto& strider = rig.limbs->AddComponent<Strider>();
    int striderCalls = 0;
    strider.calls = &striderCalls;
    rig.input->vertical = 1;
    scene.Step(3);
    swing.wants = true;
    scene.Step();
    ASSERT_TRUE(rig.character->IsAttacking());
    ASSERT_EQ(rig.character->ActiveMovement(), &strider);
    const int index = rig.character->ActiveMovementIndex();

    scene.GetEngine().Destroy(swing);
    scene.Step();
    // the strider keeps control without losing and regaining it, one place further up
    const int before = striderCalls;
    scene.Step();
    EXPECT_EQ(rig.character->ActiveMovement(), &strider);
    EXPECT_EQ(rig.character->ActiveMovementIndex(), index - 1);
    EXPECT_EQ(striderCalls - before, 3); // wants, insists, moves: no control hand-over
    EXPECT_FALSE(rig.character->IsAttacking());
    EXPECT_FALSE(rig.character->AttackName());
}

TEST(MovementLifetime, AMovementAddedMidLevelJoinsOnceItsObjectIsActive) {
    Host::TestScene scene;
    Host::Engine& e = scene.GetEngine();
    Rig rig = MakeRig(e);
    rig.input->vertical = 1;
    scene.Step(5);
    const size_t listed = rig.character->Movements().size();

    // on an inactive child it waits; it joins when the child is switched on
    auto& dormant = e.CreateObject("Dormant", &rig.hero->Transform());
    dormant.SetActive(false);
    auto& late = dormant.AddComponent<Strider>();
    scene.Step(3);
    EXPECT_EQ(rig.character->ActiveMovement(), rig.walk);
    EXPECT_EQ(rig.character->Movements().size(), listed);
    dormant.SetActive(true);
    scene.Step();
    EXPECT_EQ(rig.character->ActiveMovement(), &late);
    EXPECT_EQ(late.character, rig.character);
    EXPECT_EQ(rig.character->Movements().size(), listed + 1);

    // a wrapper added on the character's object makes its variant once, and the pair is one entry
    e.Destroy(dormant);
    auto& wrapper = rig.hero->AddComponent<Kinetra::SpecialMovement>();
    wrapper.movementType = "TestStrider";
    scene.Step(3);
    ASSERT_NE(wrapper.Implementation(), nullptr);
    EXPECT_EQ(rig.character->ActiveMovement(), wrapper.Implementation());
    EXPECT_EQ(rig.character->Movements().size(), listed + 1);
    EXPECT_EQ(rig.hero->GetComponents<Strider>().size(), 1u);
}

TEST(MovementLifetime, AWrapperAndItsVariantLeaveTogether) {
    for (bool variantFirst : {true, false}) {
        SCOPED_TRACE(variantFirst ? "the variant is destroyed" : "the wrapper is destroyed");
        Host::TestScene scene;
        Host::Engine& e = scene.GetEngine();
        Rig rig = MakeRig(e);
        auto& wrapper = rig.limbs->AddComponent<Kinetra::SpecialMovement>();
        wrapper.movementType = "TestStrider";
        rig.input->vertical = 1;
        scene.Step(3);
        auto* variant = dynamic_cast<Strider*>(wrapper.Implementation());
        ASSERT_NE(variant, nullptr);
        ASSERT_EQ(rig.character->ActiveMovement(), variant);
        int variantCalls = 0;
        variant->calls = &variantCalls;

        if (variantFirst) e.Destroy(*variant);
        else e.Destroy(wrapper);
        scene.Step();
        const int callsWhenGone = variantCalls;
        const float x = rig.X();
        scene.Step(30);
        EXPECT_EQ(variantCalls, callsWhenGone);
        EXPECT_EQ(rig.character->ActiveMovement(), rig.walk);
        EXPECT_NEAR(rig.X() - x, 2.5f, 0.1f);
        // no variant is left behind, nor made again for a wrapper that lost its own
        EXPECT_TRUE(rig.limbs->GetComponents<Strider>().empty());
        if (variantFirst) {
            EXPECT_EQ(wrapper.Implementation(), nullptr);
            EXPECT_TRUE(wrapper.MovementEnabled()); // its own flag, with no variant to ask
        }
    }
}

} // namespace
