// The program's own run of a level with its finish script and with its death script, checked
// as the world tests want them: what a player's data folder holds afterwards.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "end_to_end.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "replay.hpp"

namespace EndToEnd {

// A finish script's run with what it stored besides the level: the items taken on the way and
// the score.
struct StoredFinish {
    ScriptRun run;
    std::vector<std::pair<const char*, int>> stored;
};

inline void PrintTo(const StoredFinish& finish, std::ostream* out) { PrintTo(finish.run, out); }

// A parameterised test's name: the level template's.
inline std::string StoredFinishName(const testing::TestParamInfo<StoredFinish>& info) { return info.param.run.name; }

class RunTest : public Test {
protected:
    // The win popup, no continue popup, the highest level one up, no death, no life lost (a new
    // data folder starts with 10) and the stored values named.
    void ExpectFinished(const StoredFinish& finish) {
        Outcome run = Play(finish.run.level, finish.run.script, finish.run.frames, dir);
        ASSERT_EQ(run.code, 0) << run.log;
        EXPECT_TRUE(run.Logged("ShellCalls: ShowWinPopup")) << run.log;
        EXPECT_FALSE(run.Logged("ShowSaveLifePopup")) << run.log;
        EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), finish.run.level + 1);
        EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 0);
        EXPECT_GE(Stored(GameSharedPref::kLife), 10);
        for (const auto& [key, value] : finish.stored) EXPECT_EQ(Stored(key), value) << key;
    }

    // The continue popup and one stored death, no win, the highest level where it was.
    void ExpectDied(int level, const char* script, int frames) {
        Outcome run = Play(level, script, frames, dir);
        ASSERT_EQ(run.code, 0) << run.log;
        EXPECT_TRUE(run.Logged("ShellCalls: ShowSaveLifePopup")) << run.log;
        EXPECT_FALSE(run.Logged("ShowWinPopup")) << run.log;
        EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 1);
        EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), level);
    }
};

} // namespace EndToEnd
