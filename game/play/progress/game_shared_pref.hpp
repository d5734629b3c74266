#pragma once
#include <array>
#include <functional>
#include <string>

// Typed access to the run's progress in the stored settings of the current engine. Nothing
// is cached: every call reads or writes the store at once. A missing key reads as 0; a flag
// is set only when it holds exactly 1.
class GameSharedPref {
public:
    static constexpr const char* kLife = "h_life";
    static constexpr const char* kScore = "h_score";
    static constexpr const char* kScoreLife = "score_life";
    static constexpr const char* kRubyRing = "rubyring";
    static constexpr const char* kBee = "adv_bee";
    static constexpr const char* kKey = "adv_key";
    static constexpr const char* kBonusPot = "adv_bonuspot";
    static constexpr const char* kControlPad = "adv_controlpad";
    static constexpr const char* kMaxLevel = "max_level";
    static constexpr const char* kCurrentLevel = "current_level";
    static constexpr const char* kFirst = "first";
    static constexpr const char* kStoneAxe = "stoneAxa";
    static constexpr const char* kFireBall = "fireBalla";
    static constexpr const char* kSkateBoard = "ska";
    static constexpr const char* kTotalDeath = "total_death";
    static constexpr const char* kClassic = "classic";

    // Points past this many earn an extra life (and the counter starts again from 0).
    static constexpr int kScorePerLife = 4999;
    // Ruby rings held before the next one earns an extra life.
    static constexpr int kRubyRingsPerLife = 2;
    // Levels are numbered below this one.
    static constexpr int kLevelLimit = 34;

    // Lives and score never go below 0.
    static void SetLife(int n);
    static int GetLife();
    static void SetScore(int n);
    static int GetScore();

    // Adds `n` points toward the next extra life; once the sum passes 4999 runs `callback`
    // and starts again from 0 (points above are not carried over).
    static void SetScoreLife(int n, const std::function<void()>& callback);
    // Every third ruby ring runs `callback` and starts again from 0.
    static void SetRubyRing(const std::function<void()>& callback);

    static void SetBee();
    static int GetBee();
    static void SetKey();
    static int GetKey();
    static void SetBonusPot();
    static int GetBonusPot();
    static void SetControlPad();
    static int GetControlPad();

    // Both unlock the next level.
    static void SetMaxLevel();
    static void Passlevel();
    static int GetMaxLevel();

    // Kept only for levels below 34.
    static void SetCurrentLevel(int level);
    static int GetCurrentLevel();

    // True until the first-run set-up has stored its flag.
    static bool IsFirst();
    static void SetFirst();

    static void SetStoneAxe(int value);
    static bool IsStoneAxe();
    static void SetFireBall(int value);
    static bool IsFireBall();
    static void SetSkateBoard(int value);
    static bool IsSkateBoard();

    static void SetTotalDeath();
    static int GetTotalDeath();

    static void SetClassic();
    static bool IsClassic();

    // {world, stage} of the highest unlocked level, four levels to a world.
    static std::array<int, 2> GetWorlds();
    // "world-stage" of the highest unlocked level, or of `level`.
    static std::string GetWorld();
    static std::string GetWorldByLevel(int level);
    static std::array<int, 2> WorldsOf(int level);

    // Game over: clears the run (score, counters, weapons) and starts again at level 1 with
    // 10 lives. Deaths, play time, the first-run flag, player data and sound switches stay.
    static void ResetGame();
};
