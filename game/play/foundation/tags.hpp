/*
 * Keeps the tag strings in one place as compile-time constants, so that comparing code shares one
 * spelling.
 */
#pragma once

// The object tags the game compares against.
struct Tags {
    static constexpr const char* Egg = "Egg";
    static constexpr const char* ItemChild = "ItemChild";
    static constexpr const char* Enemy = "Enemy";
    // This spelling is the value itself, so objects must carry it letter for letter to match.
    static constexpr const char* Inaminate = "Inaminate";
    static constexpr const char* BulletEnemy = "BulletEnemy";
    static constexpr const char* BulletPlayer = "BulletPlayer";
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Player = "Player";
    static constexpr const char* JumpPop = "JumpPop";
    static constexpr const char* BossIn = "BossIn";
    static constexpr const char* BossMusic = "BossMusic";
};
