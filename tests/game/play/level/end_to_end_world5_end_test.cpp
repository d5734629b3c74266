// World 5's last two levels (19 and 20, the volcano) played to the flag by the program itself,
// headless, with the committed finish scripts; the same scripts replayed in process with every
// press moved three frames earlier and later, and on twenty seeds; the boss at full strength
// and then in pieces before the flag; and what each level asks of the player that the levels
// before it do not, looked at while its script plays.
#include "support/end_to_end.hpp"
#include "support/finish_runs.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/play/enemies/boss.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/progress/game_shared_pref.hpp"

namespace {

// The finish scripts, with the frames each run gets (the win popup comes 3 s after the flag,
// 7 s at the world's end).
constexpr EndToEnd::ScriptRun kWorld5EndFinishes[] = {
    {"Stage16", 19, "stage16_finish.txt", 5300},
    {"Stage17", 20, "stage17_finish.txt", 4700},
};

// What a finished run stored besides the level: the items taken on the way and the score.
const EndToEnd::StoredFinish kStored[] = {
    // The fireball from its hidden egg; the control pad and the bonus pot from their eggs; a life
    // from the extra-life doll's hidden egg and one for the score past 5000.
    {kWorld5EndFinishes[0], {{GameSharedPref::kFireBall, 1}, {GameSharedPref::kControlPad, 1}, {GameSharedPref::kBonusPot, 1},
                             {GameSharedPref::kLife, 12}, {GameSharedPref::kScore, 5200}}},
    // The fireball from its hidden egg, carried to the boss; the boss gives no points.
    {kWorld5EndFinishes[1], {{GameSharedPref::kFireBall, 1}, {GameSharedPref::kScore, 2850}}},
};

class World5EndProgram : public EndToEnd::RunTest, public testing::WithParamInterface<EndToEnd::StoredFinish> {};

TEST_P(World5EndProgram, PlaysTheScriptToTheFlagWithoutALostLife) { ExpectFinished(GetParam()); }

INSTANTIATE_TEST_SUITE_P(World5End, World5EndProgram, testing::ValuesIn(kStored), EndToEnd::StoredFinishName);

// Every finish script moved 3 frames earlier and 3 later still wins, in process on seed 1.
class World5EndShifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(World5EndShifted, StillReachesTheFlagWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World5End, World5EndShifted,
                         testing::ValuesIn(EndToEnd::ShiftedRuns(kWorld5EndFinishes, {-3, 3})),
                         EndToEnd::ShiftedRunName);

// The boss's burst takes the seed: no seed may decide a run.
class World5EndSeeds : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(World5EndSeeds, ReachTheFlagWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World5End, World5EndSeeds,
                         testing::ValuesIn(EndToEnd::SeedRanges(kWorld5EndFinishes, 1, 20, 10)),
                         EndToEnd::SeedRangeName);

// Where the hero was on the first frame from the replay's current one to `last` at which
// `holds` was true; frame -1 when it never was.
struct Moment {
    int frame = -1;
    Host::Vector3 at;
};

template <class Holds>
Moment FirstMoment(EndToEnd::Replay& replay, int last, Holds holds) {
    for (int frame = replay.Played() + 1; frame <= last; ++frame) {
        replay.StepTo(frame);
        if (holds()) return {frame, replay.Hero()->Transform().Position()};
    }
    return {};
}

// Stage16's lake (x 104-124, the widest water yet) is crossed on two dropping platforms, each
// between a moving platform and the next step: each falls the moment the hero lands on it, and
// he must be off it at once. The second moving platform runs 2 s behind the first, so it waits
// at the near end when the first has carried the hero to its far end.
TEST(World5EndStage16, TheWidestLakeIsCrossedOnTwoDroppingPlatformsLeftAsTheyFall) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kWorld5EndFinishes[0], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    ASSERT_NE(replay.Hero(), nullptr);
    std::vector<PlatformMovement*> drops, moving;
    for (PlatformMovement* platform : replay.GetEngine().FindObjectsOfType<PlatformMovement>())
        (platform->IsDrop ? drops : moving).push_back(platform);
    ASSERT_EQ(drops.size(), 2u);
    ASSERT_EQ(moving.size(), 2u);
    std::sort(drops.begin(), drops.end(), [](PlatformMovement* a, PlatformMovement* b) {
        return a->Transform().Position().x < b->Transform().Position().x;
    });
    for (PlatformMovement* drop : drops) {
        const float x = drop->Transform().Position().x, y = drop->Transform().Position().y;
        const Moment fell = FirstMoment(replay, 2400, [&] { return drop->_isAction; });
        ASSERT_GT(fell.frame, 0) << "the dropping platform at x " << x << " never fell";
        EXPECT_NEAR(fell.at.x, x, 1.2) << "the hero stands on it as it falls";
        const Moment off = FirstMoment(replay, fell.frame + 40, [&] { return replay.Hero()->Transform().Position().x > x + 1; });
        EXPECT_GT(off.frame, 0) << "the hero did not leave the platform at x " << x << " at once";
        EXPECT_LT(drop->Transform().Position().y, y) << "the platform at x " << x << " fell";
    }
    const Moment bank = FirstMoment(replay, 2400, [&] { return replay.Hero()->Transform().Position().x > 126; });
    ASSERT_GT(bank.frame, 0) << "the hero never reached the far bank";
    EXPECT_NEAR(bank.at.y, 2.6, 0.1) << "on the bank's ground";
    EXPECT_FALSE(replay.Hero()->IsDeath());
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

// Stage17's boss is the strongest and quickest yet (world 4's: 10 hits, a stone every 1.8 s):
// the hero meets it at full strength once past its area, and the script's fireballs burst it
// into its pieces before he reaches the flag behind it.
TEST(World5EndStage17, TheFireballsBurstTheElevenHitBossBeforeTheFlag) {
    Host::Log::EchoToStderr(false);
    const EndToEnd::ScriptRun& stage17 = kWorld5EndFinishes[1];
    EndToEnd::Replay replay(stage17, 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    ASSERT_NE(replay.Hero(), nullptr);
    const Moment inArea = FirstMoment(replay, stage17.frames, [&] { return replay.Hero()->Transform().Position().x > 215; });
    ASSERT_GT(inArea.frame, 0) << "the hero never passed the boss's area";
    const Boss* boss = replay.GetEngine().FindObjectOfType<Boss>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Hp, 11);
    EXPECT_FLOAT_EQ(boss->fireRate, 1.6f);
    const Moment burst = FirstMoment(replay, stage17.frames, [&] { return !replay.GetEngine().FindObjectOfType<Boss>(); });
    ASSERT_GT(burst.frame, 0) << "the boss was never beaten";
    EXPECT_EQ(replay.BossPieces(), Boss::kPieces);
    EXPECT_EQ(replay.Stored(GameSharedPref::kMaxLevel), 20) << "the flag came before the boss burst";
    EXPECT_LT(burst.at.x, 226) << "the hero is still outside the boss's cave";
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

// The world's last level gives the flower's egg (fruit scores double) and then the eggplant's
// egg right before the boss's area: the bar drains every 2 s until the area stops the drain,
// and the bar stays as it is from there to the flag.
TEST(World5EndStage17, TheEggplantsFastDrainRunsUpToTheBossAreaWhichStopsIt) {
    Host::Log::EchoToStderr(false);
    const EndToEnd::ScriptRun& stage17 = kWorld5EndFinishes[1];
    EndToEnd::Replay replay(stage17, 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    Torvik* hero = replay.Hero();
    ASSERT_NE(hero, nullptr);
    const Moment flower = FirstMoment(replay, stage17.frames, [&] { return hero->IsFlower(); });
    ASSERT_GT(flower.frame, 0) << "the flower was never taken";
    EXPECT_NEAR(flower.at.x, 156, 2); // the kicked egg breaks ahead of its place (x 152)
    const Moment fast = FirstMoment(replay, stage17.frames, [&] {
        const LifeBars* bar = LifeBars::Instance();
        return bar && bar->time == Constants::TimeBarsEggPlant;
    });
    ASSERT_GT(fast.frame, 0) << "the eggplant was never taken";
    EXPECT_NEAR(fast.at.x, 205, 3);
    const Moment stopped = FirstMoment(replay, stage17.frames, [&] { return LifeBars::Instance()->_isStop; });
    ASSERT_GT(stopped.frame, 0) << "the boss's area never stopped the drain";
    EXPECT_NEAR(stopped.at.x, 214.5, 1);
    EXPECT_LT(stopped.frame - fast.frame, 120) << "the area stops the drain before the eggplant's 2 s are out";
    const int bars = LifeBars::Instance()->bars;
    const Moment won = FirstMoment(replay, stage17.frames, [&] { return replay.Stored(GameSharedPref::kMaxLevel) == 21; });
    ASSERT_GT(won.frame, 0);
    EXPECT_EQ(LifeBars::Instance()->bars, bars) << "no drain from the boss's area to the flag";
    Host::Log::EchoToStderr(true);
}

} // namespace
