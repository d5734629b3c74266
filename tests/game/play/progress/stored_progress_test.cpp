// The run's progress and the player's data in the stored settings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "game/play/progress/cache_utils.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Runs the operations on the run's progress and the player's data against a settings store and
// compares the keys before and after. A Row holds the starting entries, the operation, its
// expected answer, the entries to find afterwards and the number of callback runs. Seed writes the
// start, the operation works through the static game functions, and Read with Describe turn each
// expected key into text for comparison. Absent stands for a missing key, so a removed value and a
// stored 0 are told apart. Rows get a new scene each, and those with no starting entries rely on
// its store being empty.
struct Absent {
    bool operator==(const Absent&) const = default;
};
using Value = std::variant<Absent, int, float, std::string>;
struct Entry {
    const char* key;
    Value value;
};

// Everything a reset must leave alone, beside the run's own keys.
const std::vector<Entry> kSurvivors = {
    {"total_death", 12}, {"time", 321.5f}, {"first", 1},      {"current_level", 7},
    {"classic", 1},      {"c_code", "VN"}, {"fbid", "10203"}, {"db_username", "Lan"},
    {"music", 1},        {"sound", 0},     {"vibration", 1},
};

// The run's values differ from what a reset leaves, for example 3 lives against 10 and level 17
// against 1, so a reset that skipped a key would be noticed.
std::vector<Entry> FullStore() {
    std::vector<Entry> store = {
        {"h_life", 3},     {"h_score", 4500}, {"score_life", 800}, {"rubyring", 2},
        {"adv_bee", 4},    {"adv_key", 1},    {"adv_bonuspot", 2}, {"adv_controlpad", 5},
        {"max_level", 17}, {"stoneAxa", 1},   {"fireBalla", 1},    {"ska", 1},
    };
    store.insert(store.end(), kSurvivors.begin(), kSurvivors.end());
    return store;
}

// A reset treats the run's keys in three ways: lives and highest level get starting values, the
// score and the counters are removed, and the three flags are written as 0 rather than removed.
std::vector<Entry> AfterReset(bool full) {
    std::vector<Entry> after = {
        {"h_life", 10},           {"max_level", 1},           {"h_score", Absent{}},
        {"score_life", Absent{}}, {"rubyring", Absent{}},     {"adv_bee", Absent{}},
        {"adv_key", Absent{}},    {"adv_bonuspot", Absent{}}, {"adv_controlpad", Absent{}},
        {"stoneAxa", 0},          {"fireBalla", 0},           {"ska", 0},
    };
    // With a full store the survivors keep their values; with an empty one they must still be
    // missing, so a reset may not create them either.
    if (full)
        after.insert(after.end(), kSurvivors.begin(), kSurvivors.end());
    else
        for (const Entry& e : kSurvivors)
            after.push_back({e.key, Absent{}});
    return after;
}

// The type held by the entry picks the setter. An Absent entry matches no branch and writes
// nothing.
void Seed(Host::PlayerSettings& store, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        if (auto* i = std::get_if<int>(&e.value))
            store.SetInt(e.key, *i);
        else if (auto* f = std::get_if<float>(&e.value))
            store.SetFloat(e.key, *f);
        else if (auto* s = std::get_if<std::string>(&e.value))
            store.SetString(e.key, *s);
    }
}

// The type is part of the text, so an int 1 and a float 1 do not compare equal. Floats are written
// with six decimals, which is also the precision of the comparison.
std::string Describe(const Value& v) {
    if (std::holds_alternative<Absent>(v)) return "absent";
    if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "string '" + std::get<std::string>(v) + "'";
}

// HasKey comes first because a getter alone could not tell a missing key from a stored default.
// The expected value then picks the getter; a key that should be absent but exists falls through
// to GetInt and reads as "int ...", which fails against "absent".
Value Read(const Host::PlayerSettings& store, const char* key, const Value& like) {
    if (!store.HasKey(key)) return Absent{};
    if (std::holds_alternative<float>(like)) return store.GetFloat(key);
    if (std::holds_alternative<std::string>(like)) return store.GetString(key);
    return store.GetInt(key);
}

// Goes through the current engine because an operation in a Row is not handed the store.
int RubyRings() {
    return Host::Engine::Get().Service<Host::PlayerSettings>().GetInt("rubyring");
}

// Joins both forms of the answer so that one text checks them together. The rows show four levels
// to a world: level 10 is two full worlds and 2 more, so {3, 2} and 3-2, while level 4 still
// closes world 1 as {1, 4}.
std::string Worlds() {
    auto w = GameSharedPref::GetWorlds();
    return "{" + std::to_string(w[0]) + ", " + std::to_string(w[1]) + "} " + GameSharedPref::GetWorld();
}

struct Row {
    const char* what;
    std::vector<Entry> before;
    // Runs the operation; `calls` counts the callback; returns what the operation answered.
    std::function<std::string(int& calls)> act;
    std::string answer;
    std::vector<Entry> after;
    // Rows that leave this out therefore also demand that no callback ran.
    int calls = 0;
};

TEST(StoredProgress, ArithmeticOfTheRunAndThePlayer) {
    // Builds a callback that raises the caller's counter. It holds a reference, so it must not
    // outlive the `calls` variable of the row being run.
    auto count = [](int& calls) { return [&calls] { ++calls; }; };
    const Row rows[] = {
        {"lives floored at 0",
         {{"h_life", 2}},
         [](int&) {
             // The argument is a change, not a new total: 2 - 3 would be -1 and is stored as 0.
             GameSharedPref::SetLife(-3);
             return "";
         },
         "",
         {{"h_life", 0}}},
        {"lives added",
         {{"h_life", 2}},
         [](int&) {
             GameSharedPref::SetLife(5);
             return "";
         },
         "",
         {{"h_life", 7}}},
        {"first lives on an empty store",
         {},
         [](int&) {
             // A missing count is taken as 0, so adding 10 stores 10.
             GameSharedPref::SetLife(10);
             return "";
         },
         "",
         {{"h_life", 10}}},
        {"score floored at 0",
         {{"h_score", 20}},
         [](int&) {
             GameSharedPref::SetScore(-50);
             return "";
         },
         "",
         {{"h_score", 0}}},
        {"score added",
         {{"h_score", 20}},
         [](int&) {
             GameSharedPref::SetScore(300);
             return "";
         },
         "",
         {{"h_score", 320}}},
        {"4800 + 300 runs the callback and stores 0",
         {{"score_life", 4800}},
         [&](int& c) {
             // The sum 5100 is past 4999, so the counter starts again at 0; the 100 above 5000 is
             // not carried over.
             GameSharedPref::SetScoreLife(300, count(c));
             return "";
         },
         "",
         {{"score_life", 0}},
         1},
        {"exactly 4999 does nothing",
         {{"score_life", 4800}},
         [&](int& c) {
             // 4800 + 199 is exactly 4999, the largest sum that is kept.
             GameSharedPref::SetScoreLife(199, count(c));
             return "";
         },
         "",
         {{"score_life", 4999}},
         0},
        {"5000 runs the callback",
         {{"score_life", 4999}},
         [&](int& c) {
             GameSharedPref::SetScoreLife(1, count(c));
             return "";
         },
         "",
         {{"score_life", 0}},
         1},
        {"a sum past 4999 without a callback still starts again",
         {{"score_life", 4999}},
         [](int&) {
             // The callback is optional, and the counter starts again without it.
             GameSharedPref::SetScoreLife(1, nullptr);
             return "";
         },
         "",
         {{"score_life", 0}}},
        {"every third ruby ring gives a life",
         {},
         [&](int& c) {
             std::string counters;
             // The third ring resets the counter and runs the callback, and the fourth counts as 1
             // again, so four rings give one call.
             for (int i = 0; i < 4; ++i) {
                 GameSharedPref::SetRubyRing(count(c));
                 counters += std::to_string(RubyRings()) + " ";
             }
             return counters;
         },
         "1 2 0 1 ",
         {{"rubyring", 1}},
         1},
        {"counters add one",
         {{"adv_bee", 4}},
         [](int&) {
             // Only the bee counter has a starting value; the others are missing and go from 0 to
             // 1.
             GameSharedPref::SetBee();
             GameSharedPref::SetKey();
             GameSharedPref::SetBonusPot();
             GameSharedPref::SetControlPad();
             GameSharedPref::SetTotalDeath();
             return std::to_string(GameSharedPref::GetBee());
         },
         "5",
         {{"adv_bee", 5}, {"adv_key", 1}, {"adv_bonuspot", 1}, {"adv_controlpad", 1}, {"total_death", 1}}},
        {"a tampered counter saturates instead of wrapping",
         {{"adv_key", 2147483647}, {"h_score", 2147483647}},
         [](int&) {
             // The stored values are already the largest int, where a plain addition would
             // overflow, which is undefined for signed numbers in C++.
             GameSharedPref::SetKey();
             GameSharedPref::SetScore(10);
             return "";
         },
         "",
         {{"adv_key", 2147483647}, {"h_score", 2147483647}}},
        {"a flag is set only at exactly 1",
         {{"stoneAxa", 2}, {"fireBalla", 1}, {"ska", -1}},
         [](int&) {
             // A stored 2 or -1 reads as off, so only the fireball appears in the answer.
             return std::string(GameSharedPref::IsStoneAxe() ? "axe " : "") +
                    (GameSharedPref::IsFireBall() ? "fireball " : "") +
                    (GameSharedPref::IsSkateBoard() ? "ska" : "");
         },
         "fireball ",
         {}},
        {"weapon flags store what they are given",
         {},
         [](int&) {
             GameSharedPref::SetStoneAxe(1);
             GameSharedPref::SetFireBall(0);
             GameSharedPref::SetSkateBoard(1);
             GameSharedPref::SetClassic();
             return std::string(GameSharedPref::IsStoneAxe() && GameSharedPref::IsClassic() ? "axe" : "");
         },
         "axe",
         {{"stoneAxa", 1}, {"fireBalla", 0}, {"ska", 1}, {"classic", 1}}},
        {"first run until the flag is stored",
         {{"first", 0}},
         [](int&) {
             // The first reading must be taken before SetFirst changes the flag. Afterwards both
             // classes are asked, which shows that they share the key "first".
             std::string was = GameSharedPref::IsFirst() ? "first" : "not";
             CacheUtils::SetFirst();
             return was + (GameSharedPref::IsFirst() || CacheUtils::IsFirst() ? " first" : " not");
         },
         "first not",
         {{"first", 1}}},
        {"the next level",
         {{"max_level", 4}},
         [](int&) {
             // Both calls raise the level by one, so 4 becomes 6.
             GameSharedPref::SetMaxLevel();
             GameSharedPref::Passlevel();
             return "";
         },
         "",
         {{"max_level", 6}}},
        {"current level below 34 only",
         {{"current_level", 7}},
         [](int&) {
             // 34 is refused without touching the stored 7, which is read before 33 replaces it.
             GameSharedPref::SetCurrentLevel(34);
             std::string kept = std::to_string(GameSharedPref::GetCurrentLevel());
             GameSharedPref::SetCurrentLevel(33);
             return kept;
         },
         "7",
         {{"current_level", 33}}},
        {"worlds before the first run", {}, [](int&) { return Worlds(); }, "{0, 4} 0-4", {}},
        {"worlds of level 4", {{"max_level", 4}}, [](int&) { return Worlds(); }, "{1, 4} 1-4", {}},
        {"worlds of level 5", {{"max_level", 5}}, [](int&) { return Worlds(); }, "{2, 1} 2-1", {}},
        {"worlds of level 10", {{"max_level", 10}}, [](int&) { return Worlds(); }, "{3, 2} 3-2", {}},
        {"worlds of level 33", {{"max_level", 33}}, [](int&) { return Worlds(); }, "{9, 1} 9-1", {}},
        {"worlds after the last level", {{"max_level", 34}}, [](int&) { return Worlds(); }, "{9, 2} 9-2", {}},
        {"world of a given level",
         {{"max_level", 1}},
         [](int&) { return GameSharedPref::GetWorldByLevel(12); },
         "3-4",
         {}},
        {"play time adds up; a value that is not finite is ignored",
         {{"time", 10.5f}},
         [](int&) {
             // 10.5 + 2.25 gives 12.75. If a NaN or an infinity were added, no later finite time
             // could bring the total back.
             CacheUtils::SetTime(2.25f);
             CacheUtils::SetTime(std::nanf(""));
             CacheUtils::SetTime(INFINITY);
             return "";
         },
         "",
         {{"time", 12.75f}}},
        {"player data",
         {},
         [](int&) {
             CacheUtils::SetCountryCode("VN");
             CacheUtils::SaveFbId("10203");
             CacheUtils::SaveUserName("Lan");
             // The joined answer checks the getters, and the entries below check the keys they are
             // stored under.
             return CacheUtils::GetCountryCode() + CacheUtils::GetFbId() + CacheUtils::GetUserName();
         },
         "VN10203Lan",
         {{"c_code", "VN"}, {"fbid", "10203"}, {"db_username", "Lan"}}},
        {"reset of an empty store",
         {},
         [](int&) {
             // Even with nothing stored, a reset writes the starting lives and level and the three
             // flags at 0.
             GameSharedPref::ResetGame();
             return "";
         },
         "",
         AfterReset(false)},
        {"reset of a full store", FullStore(),
         [](int&) {
             GameSharedPref::ResetGame();
             return "";
         },
         "", AfterReset(true)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Host::TestScene scene;
        auto& store = scene.GetEngine().Service<Host::PlayerSettings>();
        // Seeding has to come before the operation, which reads its starting values from this same
        // store.
        Seed(store, row.before);
        int calls = 0;
        EXPECT_EQ(row.act(calls), row.answer);
        EXPECT_EQ(calls, row.calls);
        // Only the listed keys are looked at, so a row with an empty list checks nothing but the
        // answer and the number of calls.
        for (const Entry& e : row.after)
            EXPECT_EQ(Describe(Read(store, e.key, e.value)), Describe(e.value)) << e.key;
    }
}

TEST(StoredProgress, TheScoreLifeCallbackSeesTheSumBeforeTheCounterStartsAgain) {
    Host::TestScene scene;
    auto& store = scene.GetEngine().Service<Host::PlayerSettings>();
    store.SetInt("score_life", 4800);
    int seen = -1;
    // The sum is stored first, then the callback runs, then 0 is stored. A callback may read the
    // full 5100, but a value it writes to this key would be replaced by the 0.
    GameSharedPref::SetScoreLife(300, [&] { seen = store.GetInt("score_life"); });
    EXPECT_EQ(seen, 5100);
    EXPECT_EQ(store.GetInt("score_life"), 0);
}

} // namespace
