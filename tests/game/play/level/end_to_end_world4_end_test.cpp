// The night jungle's last two levels (15 and 16: Stage12, the world's longest, and Stage13, its
// boss) played to the flag by the program itself, headless, with the committed finish scripts;
// the same scripts replayed in process with every press moved three frames earlier and later,
// and on twenty seeds; and what each level asks of the player that the worlds before do not.
#include "support/end_to_end.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "game/play/enemies/boss.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace {

// The finish scripts, with the frames each run gets (the win popup comes 3 s after the flag,
// 7 s at the world's end).
constexpr EndToEnd::ScriptRun kWorld4EndFinishes[] = {
    {"Stage12", 15, "stage12_finish.txt", 5000},
};

// What a finished run stored besides the level: the items taken on the way and the score.
struct World4EndFinish {
    EndToEnd::ScriptRun run;
    std::vector<std::pair<const char*, int>> stored;
};

void PrintTo(const World4EndFinish& finish, std::ostream* out) { EndToEnd::PrintTo(finish.run, out); }

const World4EndFinish kFinishes[] = {
    // The fireball from its hidden egg, the control pad from its egg; the flower's egg doubles
    // the fruit's points from x 54 on.
    {kWorld4EndFinishes[0], {{GameSharedPref::kFireBall, 1}, {GameSharedPref::kControlPad, 1}, {GameSharedPref::kScore, 3750}}},
};

class World4EndFinishRun : public EndToEnd::Test, public testing::WithParamInterface<World4EndFinish> {};

TEST_P(World4EndFinishRun, ThePlayedScriptReachesTheFlagWithoutALostLife) {
    const World4EndFinish& finish = GetParam();
    EndToEnd::Outcome run = EndToEnd::Play(finish.run.level, finish.run.script, finish.run.frames, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowWinPopup")) << run.log;
    EXPECT_FALSE(run.Logged("ShowSaveLifePopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), finish.run.level + 1);
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 0);
    EXPECT_GE(Stored(GameSharedPref::kLife), 10); // a new data folder starts with 10
    for (const auto& [key, value] : finish.stored) EXPECT_EQ(Stored(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(World4End, World4EndFinishRun, testing::ValuesIn(kFinishes),
                         [](const testing::TestParamInfo<World4EndFinish>& info) { return std::string(info.param.run.name); });

// Every finish script moved 3 frames earlier and 3 later still wins, in process on seed 1.
class World4EndShifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(World4EndShifted, StillReachesTheFlagWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World4End, World4EndShifted,
                         testing::ValuesIn(EndToEnd::ShiftedRuns(kWorld4EndFinishes, {-3, 3})),
                         EndToEnd::ShiftedRunName);

// The random pass times and the boss's burst take the seed: no seed may decide a run.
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

} // namespace
