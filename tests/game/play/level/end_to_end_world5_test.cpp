// World 5's first two levels (17 and 18, the volcano) played to the flag by the program itself,
// headless, with the committed finish scripts; the same scripts replayed in process with every
// press moved three frames earlier and later, and on twenty seeds; the world's death script; and
// what each level asks of the player that the levels before it do not, looked at while its
// script plays.
#include "support/end_to_end.hpp"
#include "support/finish_runs.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/play/camera/camera_script.hpp"
#include "game/play/enemies/enemy_base.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/progress/game_shared_pref.hpp"

namespace {

// The finish scripts of levels 17 and 18, with the frames each run gets (the win popup comes 3 s
// after the flag).
constexpr EndToEnd::ScriptRun kVolcanoFinishes[] = {
    {"Stage14", 17, "stage14_finish.txt", 4500},
    {"Stage15", 18, "stage15_finish.txt", 5100},
};

// What a finished run stored besides the level: the items taken on the way and the score.
const EndToEnd::StoredFinish kVolcanoStored[] = {
    // The fireball from its hidden egg at the start; the hidden eggs further on stay shut.
    {kVolcanoFinishes[0], {{GameSharedPref::kFireBall, 1}, {GameSharedPref::kKey, 0}, {GameSharedPref::kScore, 3500}}},
    // The axe from its egg, then the fireball from its hidden egg (the weapon taken last is the
    // one stored); the skateboard near the end, ridden to the flag.
    {kVolcanoFinishes[1], {{GameSharedPref::kFireBall, 1}, {GameSharedPref::kStoneAxe, 0}, {GameSharedPref::kSkateBoard, 1},
                           {GameSharedPref::kScore, 3100}}},
};

class World5Finish : public EndToEnd::RunTest, public testing::WithParamInterface<EndToEnd::StoredFinish> {};

TEST_P(World5Finish, ThePlayedScriptReachesTheFlagWithoutALostLife) { ExpectFinished(GetParam()); }

INSTANTIATE_TEST_SUITE_P(World5, World5Finish, testing::ValuesIn(kVolcanoStored), EndToEnd::StoredFinishName);

// Every finish script moved 3 frames earlier and 3 later still wins, in process on seed 1.
class World5Shifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(World5Shifted, StillReachesTheFlagWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World5, World5Shifted, testing::ValuesIn(EndToEnd::ShiftedRuns(kVolcanoFinishes, {-3, 3})),
                         EndToEnd::ShiftedRunName);

// Random pass times take the seed: no seed may decide a run.
class World5Seeds : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(World5Seeds, ReachTheFlagWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World5, World5Seeds, testing::ValuesIn(EndToEnd::SeedRanges(kVolcanoFinishes, 1, 20, 10)),
                         EndToEnd::SeedRangeName);

using World5Death = EndToEnd::RunTest;

// Unarmed (the fireball's egg passed by), the hero runs into the first snail.
TEST_F(World5Death, RunningIntoStage14sFirstSnailUnarmedCostsALife) { ExpectDied(17, "stage14_fall.txt", 700); }

// The platforms of the scene, ordered by where they started along the level.
std::vector<PlatformMovement*> PlatformsByStart(Host::Engine& engine) {
    std::vector<PlatformMovement*> platforms = engine.FindObjectsOfType<PlatformMovement>();
    std::sort(platforms.begin(), platforms.end(), [](PlatformMovement* a, PlatformMovement* b) {
        return a->Transform().Position().x < b->Transform().Position().x;
    });
    return platforms;
}

// Stage14's lake (x 100-120, the widest water so far) is crossed on a moving platform, the
// dropping one (which falls under the hero) and a second moving platform in the opposite phase;
// the hero never touches the water.
TEST(World5Stage14, TheHeroCrossesTheWideLakeOnAllThreePlatforms) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kVolcanoFinishes[0], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    const std::vector<PlatformMovement*> lake = PlatformsByStart(replay.GetEngine());
    ASSERT_EQ(lake.size(), 3u);
    ASSERT_TRUE(lake[1]->IsDrop);
    Torvik* hero = replay.Hero();
    ASSERT_NE(hero, nullptr);
    bool stoodOn[3] = {false, false, false};
    float lowest = 100;
    for (int frame = 1500; frame <= 2300; ++frame) {
        replay.StepTo(frame);
        const Host::Vector3 at = hero->Transform().Position();
        if (at.x <= 100 || at.x >= 121) continue;
        lowest = std::min(lowest, at.y);
        for (int i = 0; i < 3; ++i) {
            const Host::Vector3 top = lake[i]->Transform().Position();
            if (std::abs(top.x - at.x) < 1.2f && std::abs(at.y - 2.6f - (top.y - 1.5f)) < 0.05f) stoodOn[i] = true;
        }
    }
    EXPECT_TRUE(stoodOn[0]) << "the first moving platform";
    EXPECT_TRUE(stoodOn[1]) << "the dropping platform";
    EXPECT_TRUE(stoodOn[2]) << "the second moving platform";
    EXPECT_TRUE(lake[1]->_isAction) << "the dropping platform fell";
    EXPECT_GT(lowest, 2.2f) << "over the lake the hero stays on the platforms";
    EXPECT_GT(hero->Transform().Position().x, 121) << "on the far bank by frame 2300";
    EXPECT_FALSE(hero->IsDeath());
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

// Stage15's sky walk (x 120-172, at y 16) is the only way on: a cliff under its start bars the
// ground. The sky passage's lift takes the hero up, the camera follows on the walk's path, the
// walk's walkers, snail and frog fall to the fireballs, and the hero comes down past its end.
TEST(World5Stage15, TheLongSkyWalkIsTheWayOnAndItsEnemiesFall) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kVolcanoFinishes[1], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    Torvik* hero = replay.Hero();
    ASSERT_NE(hero, nullptr);
    auto onTheWalk = [&replay] {
        std::vector<EnemyBase*> walkers;
        for (EnemyBase* enemy : replay.GetEngine().FindObjectsOfType<EnemyBase>()) {
            const Host::Vector3 at = enemy->Transform().Position();
            if (at.y > 15 && at.y < 18 && at.x > 120 && at.x < 173 && !enemy->IsDeath) walkers.push_back(enemy);
        }
        return walkers.size();
    };
    replay.StepTo(60);
    EXPECT_EQ(onTheWalk(), 4u) << "two walkers, a snail and a frog stand on the walk";
    float lowestOnTheWay = 100;
    int walkFrames = 0;
    for (int frame = 61; frame <= 3300; ++frame) {
        replay.StepTo(frame);
        const Host::Vector3 at = hero->Transform().Position();
        if (at.x > 130 && at.x < 170) {
            lowestOnTheWay = std::min(lowestOnTheWay, at.y);
            ++walkFrames;
            const CameraPath::CameraScript* camera = CameraPath::CameraScript::Main();
            ASSERT_NE(camera, nullptr);
            ASSERT_EQ(camera->actualPathIndex, 1) << "the camera on the walk's path at frame " << frame;
        }
    }
    EXPECT_GT(walkFrames, 300) << "the hero walked the walk";
    EXPECT_GT(lowestOnTheWay, 15.5f) << "from x 130 to 170 the hero is up on the walk";
    EXPECT_EQ(onTheWalk(), 0u) << "the walk's enemies fell to the fireballs";
    EXPECT_GT(hero->Transform().Position().x, 173);
    EXPECT_LT(hero->Transform().Position().y, 3) << "down past the walk's end";
    EXPECT_EQ(CameraPath::CameraScript::Main()->actualPathIndex, 0) << "the camera back on the ground's path";
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

} // namespace
