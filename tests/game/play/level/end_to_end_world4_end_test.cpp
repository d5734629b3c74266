// The night jungle's last two levels (15 and 16: Stage12, the world's longest, and Stage13, its
// boss) played to the flag by the program itself, headless, with the committed finish scripts;
// the same scripts replayed in process with every press moved three frames earlier and later,
// and on twenty seeds; and what each level asks of the player that the worlds before do not.
#include "support/finish_runs.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/play/enemies/boss.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace {

// The finish scripts, with the frames each run gets (the win popup comes 3 s after the flag,
// 7 s at the world's end).
constexpr EndToEnd::ScriptRun kWorld4EndFinishes[] = {
    {"Stage12", 15, "stage12_finish.txt", 5000},
    {"Stage13", 16, "stage13_finish.txt", 4900},
};

// What each finished run stored besides the level: the items taken on the way and the score.
const EndToEnd::StoredFinish kFinishes[] = {
    // The fireball from its hidden egg, the control pad from its egg; the flower's egg doubles
    // the fruit's points from x 54 on.
    {kWorld4EndFinishes[0], {{GameSharedPref::kFireBall, 1}, {GameSharedPref::kControlPad, 1}, {GameSharedPref::kScore, 3750}}},
    // The fireball from its hidden egg, carried to the boss; the extra-life doll's life from its
    // hidden egg, which the hero stands under until the doll has come down onto him (11).
    {kWorld4EndFinishes[1], {{GameSharedPref::kFireBall, 1}, {GameSharedPref::kLife, 11}, {GameSharedPref::kScore, 2500}}},
};

class World4EndFinishRun : public EndToEnd::RunTest, public testing::WithParamInterface<EndToEnd::StoredFinish> {};

TEST_P(World4EndFinishRun, ThePlayedScriptReachesTheFlagWithoutALostLife) { ExpectFinished(GetParam()); }

INSTANTIATE_TEST_SUITE_P(World4End, World4EndFinishRun, testing::ValuesIn(kFinishes), EndToEnd::StoredFinishName);

// Every finish script moved 3 frames earlier and 3 later still wins, in process on seed 1.
class World4EndShifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(World4EndShifted, StillReachesTheFlagWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World4End, World4EndShifted,
                         testing::ValuesIn(EndToEnd::ShiftedRuns(kWorld4EndFinishes, {-3, 3})),
                         EndToEnd::ShiftedRunName);

// The boss's burst takes the seed: no seed may decide a run.
class World4EndSeeds : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(World4EndSeeds, ReachTheFlagWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World4End, World4EndSeeds,
                         testing::ValuesIn(EndToEnd::SeedRanges(kWorld4EndFinishes, 1, 20, 10)),
                         EndToEnd::SeedRangeName);

// Stage12's lake is 19 cells wide: a moving platform, a dropping one, another moving one and a
// second dropping one before the far bank. Both dropping platforms fall once stood on, so each is
// left at once; the hero reaches the far bank on his feet with both of them gone under him.
TEST(World4EndStage12, BothDroppingPlatformsOfTheLakeFallAndTheHeroReachesTheFarBank) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kWorld4EndFinishes[0], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    Torvik* hero = replay.Hero();
    ASSERT_NE(hero, nullptr);
    auto drops = [&replay] {
        std::vector<const PlatformMovement*> found;
        for (const PlatformMovement* platform : replay.GetEngine().FindObjectsOfType<PlatformMovement>())
            if (platform->IsDrop) found.push_back(platform);
        return found;
    };
    ASSERT_EQ(drops().size(), 2u);
    for (const PlatformMovement* drop : drops()) EXPECT_FALSE(drop->_isAction);
    int across = 0;
    for (int frame = 1; frame <= 2600 && across == 0; ++frame) {
        replay.StepTo(frame);
        const Host::Vector3 at = hero->Transform().Position();
        if (at.x > 116 && at.y < 3) across = frame; // on the far bank's ground (top at y 2)
    }
    ASSERT_GT(across, 0) << "the hero never stood on the far bank";
    replay.StepTo(across + 120);
    ASSERT_EQ(drops().size(), 2u);
    for (const PlatformMovement* drop : drops()) {
        EXPECT_TRUE(drop->_isAction) << "a dropping platform was skipped";
        EXPECT_LT(drop->Transform().Position().y, 0) << "a dropping platform did not fall into the lake";
    }
    EXPECT_FALSE(hero->IsDeath());
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

int BossPieces(Host::Engine& engine) {
    int n = 0;
    for (Host::Rigidbody2D* body : engine.FindObjectsOfType<Host::Rigidbody2D>())
        if (body->GameObject().Name() == Boss::kPieceName) ++n;
    return n;
}

// The world's boss is stronger and quicker than the cave's (9 hits, a stone every 2 s): 10 hits
// and a stone every 1.8 s. It wakes at full strength when the hero enters its area, and the
// script's fireballs burst it into its pieces before the hero reaches the flag behind it.
TEST(World4EndStage13, TheFireballsBurstTheTenHitBossBeforeTheFlag) {
    Host::Log::EchoToStderr(false);
    const EndToEnd::ScriptRun& stage13 = kWorld4EndFinishes[1];
    EndToEnd::Replay replay(stage13, 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    int awake = 0, hpAwake = 0, burst = 0, pieces = 0, finish = 0;
    float rateAwake = 0, lastThrow = 0;
    std::vector<int> throws; // the frames the boss threw a stone at

    for (int frame = 1; frame <= stage13.frames && finish == 0; ++frame) {
        replay.StepTo(frame);
        const Boss* boss = replay.GetEngine().FindObjectOfType<Boss>();
        if (boss && boss->_isMove && awake == 0) awake = frame, hpAwake = boss->Hp, rateAwake = boss->fireRate;
        if (boss && boss->nextTime != lastThrow) lastThrow = boss->nextTime, throws.push_back(frame);
        if (!boss && awake != 0 && burst == 0) {
            burst = frame;
            pieces = BossPieces(replay.GetEngine());
        }
        if (replay.Stored(GameSharedPref::kMaxLevel) == stage13.level + 1) finish = frame;
    }
    Host::Log::EchoToStderr(true);
    ASSERT_NE(awake, 0) << "the boss never woke";
    EXPECT_EQ(hpAwake, 10) << "awake at full strength";
    EXPECT_FLOAT_EQ(rateAwake, 1.8f);
    ASSERT_GE(throws.size(), 2u) << "the boss threw fewer than two stones";
    EXPECT_NEAR(throws[1] - throws[0], 108, 2) << "a stone every 1.8 s";
    ASSERT_NE(burst, 0) << "the boss was never beaten";
    EXPECT_EQ(pieces, Boss::kPieces);
    EXPECT_GT(finish, burst) << "the flag came before the boss burst";
}

} // namespace
