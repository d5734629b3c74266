/*
 * Keeps the run's progress as integers in the settings store. Many setters take no value or a
 * difference and change what is stored, while the weapon flags and the current level are written
 * as given. The two extra-life counters only run a callback, so granting the life is left to the
 * caller. Levels are also turned into world and stage numbers here.
 */
#include "game/play/progress/game_shared_pref.hpp"

#include <algorithm>
#include <cmath>

#include "game/play/foundation/prefs.hpp"

using Pelmora::Prefs;
using Pelmora::SaturatingAdd;

namespace {

void AddOne(const char* key) {
    auto& p = Prefs();
    p.SetInt(key, SaturatingAdd(p.GetInt(key), 1));
}

// `n` is a difference, not a new value: with 3 stored, -1 leaves 2 and -5 leaves 0.
void AddFloored(const char* key, int n) {
    auto& p = Prefs();
    p.SetInt(key, std::max(0, SaturatingAdd(p.GetInt(key), n)));
}

bool IsSet(const char* key) {
    return Prefs().GetInt(key) == 1;
}

} // namespace

void GameSharedPref::SetLife(int n) {
    AddFloored(kLife, n);
}
int GameSharedPref::GetLife() {
    return Prefs().GetInt(kLife);
}
void GameSharedPref::SetScore(int n) {
    AddFloored(kScore, n);
}
int GameSharedPref::GetScore() {
    return Prefs().GetInt(kScore);
}

void GameSharedPref::SetScoreLife(int n, const std::function<void()>& callback) {
    auto& p = Prefs();
    int sum = SaturatingAdd(p.GetInt(kScoreLife), n);
    p.SetInt(kScoreLife, sum);
    // The test is strict: a sum of 4999 stays in the counter and 5000 pays out. With 4900 stored,
    // 300 more points make 5200, and the counter returns to 0.
    if (sum > kScorePerLife) {
        if (callback) callback();
        // The reset follows the callback, so anything the callback adds to this counter is
        // overwritten.
        Prefs().SetInt(kScoreLife, 0);
    }
}

void GameSharedPref::SetRubyRing(const std::function<void()>& callback) {
    auto& p = Prefs();
    int rings = p.GetInt(kRubyRing);
    // The first two rings raise the counter to 1 and 2; the third finds 2 and pays out instead of
    // being counted.
    if (rings == kRubyRingsPerLife) {
        if (callback) callback();
        Prefs().SetInt(kRubyRing, 0);
    } else {
        p.SetInt(kRubyRing, SaturatingAdd(rings, 1));
    }
}

void GameSharedPref::SetBee() {
    AddOne(kBee);
}
int GameSharedPref::GetBee() {
    return Prefs().GetInt(kBee);
}
void GameSharedPref::SetKey() {
    AddOne(kKey);
}
int GameSharedPref::GetKey() {
    return Prefs().GetInt(kKey);
}
void GameSharedPref::SetBonusPot() {
    AddOne(kBonusPot);
}
int GameSharedPref::GetBonusPot() {
    return Prefs().GetInt(kBonusPot);
}
void GameSharedPref::SetControlPad() {
    AddOne(kControlPad);
}
int GameSharedPref::GetControlPad() {
    return Prefs().GetInt(kControlPad);
}

void GameSharedPref::SetMaxLevel() {
    AddOne(kMaxLevel);
}
void GameSharedPref::Passlevel() {
    AddOne(kMaxLevel);
}
int GameSharedPref::GetMaxLevel() {
    return Prefs().GetInt(kMaxLevel);
}

void GameSharedPref::SetCurrentLevel(int level) {
    // A level of 34 or more leaves the last stored value as it is.
    if (level < kLevelLimit) Prefs().SetInt(kCurrentLevel, level);
}
int GameSharedPref::GetCurrentLevel() {
    return Prefs().GetInt(kCurrentLevel);
}

bool GameSharedPref::IsFirst() {
    return Prefs().GetInt(kFirst) == 0;
}
void GameSharedPref::SetFirst() {
    Prefs().SetInt(kFirst, 1);
}

void GameSharedPref::SetStoneAxe(int value) {
    Prefs().SetInt(kStoneAxe, value);
}
bool GameSharedPref::IsStoneAxe() {
    return IsSet(kStoneAxe);
}
void GameSharedPref::SetFireBall(int value) {
    Prefs().SetInt(kFireBall, value);
}
bool GameSharedPref::IsFireBall() {
    return IsSet(kFireBall);
}
void GameSharedPref::SetSkateBoard(int value) {
    Prefs().SetInt(kSkateBoard, value);
}
bool GameSharedPref::IsSkateBoard() {
    return IsSet(kSkateBoard);
}

void GameSharedPref::SetTotalDeath() {
    AddOne(kTotalDeath);
}
int GameSharedPref::GetTotalDeath() {
    return Prefs().GetInt(kTotalDeath);
}

void GameSharedPref::SetClassic() {
    Prefs().SetInt(kClassic, 1);
}
bool GameSharedPref::IsClassic() {
    return IsSet(kClassic);
}

std::array<int, 2> GameSharedPref::WorldsOf(int level) {
    // Rounding up starts a new world after each fourth level: level 4 gives 1.0 and world 1, level
    // 5 gives 1.25 and world 2.
    int world = static_cast<int>(std::ceil(static_cast<float>(level) * 0.25f));
    int stage = level % 4;
    // The last stage of a world has remainder 0: level 8 becomes stage 4 and reads "2-4".
    if (stage == 0) stage = 4;
    return {world, stage};
}

std::array<int, 2> GameSharedPref::GetWorlds() {
    return WorldsOf(GetMaxLevel());
}

std::string GameSharedPref::GetWorldByLevel(int level) {
    auto [world, stage] = WorldsOf(level);
    return std::to_string(world) + "-" + std::to_string(stage);
}

std::string GameSharedPref::GetWorld() {
    return GetWorldByLevel(GetMaxLevel());
}

void GameSharedPref::ResetGame() {
    auto& p = Prefs();
    for (const char* key :
         {kMaxLevel, kControlPad, kBonusPot, kKey, kBee, kRubyRing, kScoreLife, kScore, kLife})
        p.DeleteKey(key);
    p.SetInt(kStoneAxe, 0);
    p.SetInt(kFireBall, 0);
    p.SetInt(kSkateBoard, 0);
    // This call and the next add to the stored values, so they must come after the deletes:
    // starting from missing keys, they give level 1 and 10 lives.
    SetMaxLevel();
    SetLife(10);
}
