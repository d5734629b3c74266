/*
 * Groups compile-time values as static members, so they are used without creating an object.
 */
#pragma once

// The game's named values.
struct Constants {
    static constexpr int TimeFollow = 10;
    // The two EggPlant values move in opposite directions: this one is 15 against 10, while
    // TimeBarsEggPlant is 2 against 4.
    static constexpr int TimeFollowEggPlant = 15;
    static constexpr int TimeBars = 4;
    static constexpr int TimeBarsEggPlant = 2;
    static constexpr int MaxBars = 99999;
    static constexpr int ScoreFairy = 50;
    static constexpr int ScoreLife = 5000;
    static constexpr int BeginLife = 10;
    static constexpr const char* InfoGameScene = "InfoGameScene";
    static constexpr const char* MainGameScene = "MainGameScene";
    static constexpr const char* MenuScene = "MenuScene";
    static constexpr const char* EndGameScene = "EndGameScene";
    static constexpr const char* StoreUrl = "https://store.example.com/developer/velmo-games";
    static constexpr const char* GameUrl = "https://store.example.com/app/torvik";
};
