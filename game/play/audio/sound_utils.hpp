#pragma once
#include <string>

// The game's named one-shot sounds, played through the scene's sound manager; in a scene
// without one every call does nothing.
class SoundUtils {
public:
    // Chooses between the two recordings of some sounds; false at start and nothing in the
    // game sets it. It lives here, below the shell, so that the play layer can read it.
    static inline bool classicSound = false;

    static void Click();
    static void Win();
    static void Lose();
    static void Torvik1Up();
    static void TorvikAreaClear();
    static void TorvikDeath();
    static void TorvikEnemyDeath();
    static void TorvikFinish();
    static void TorvikFruit();
    static void TorvikGameOver();
    static void TorvikItem();
    static void TorvikJump();
    static void TorvikJumpPop();
    static void TorvikShoot();
    static void TorvikStone();
};

// The menu and level music.
class MusicUtils {
public:
    static std::string GetMusicMenu() { return "music_menu_all"; }
    // Plays "music_all", the music of every level.
    static void MusicSea();
};
