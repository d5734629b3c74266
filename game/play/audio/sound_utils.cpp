/*
 * Gives the game's effects and level music fixed clip names, so that callers need to know neither
 * the names nor the manager. An effect goes straight to Play, or first through PlayStyled when the
 * recording depends on classicSound. Both end at the current scene's SoundManager, which applies
 * the player's switches.
 */
#include "game/play/audio/sound_utils.hpp"

#include <string_view>

#include "game/play/audio/sound_manager.hpp"

namespace {

void Play(std::string_view name) {
    if (auto* manager = Pelmora::SoundManager::Instance()) manager->PlaySound(name);
}

// The classic recording when the flag is set, else the other one (none: play nothing).
void PlayStyled(std::string_view classic, std::string_view other) {
    // With the flag false, TorvikJump plays "torvik_jump_c", while TorvikAreaClear, whose second
    // name is empty, plays nothing.
    std::string_view name = SoundUtils::classicSound ? classic : other;
    if (!name.empty()) Play(name);
}

} // namespace

void SoundUtils::Click() {
    Play("click");
}
void SoundUtils::Win() {
    Play("p_win");
}
void SoundUtils::Lose() {
    Play("p_lose");
}
void SoundUtils::Torvik1Up() {
    Play("torvik_1up");
}
void SoundUtils::TorvikAreaClear() {
    PlayStyled("torvik_area_clear", {});
}
void SoundUtils::TorvikDeath() {
    PlayStyled("torvik_die", "torvik_die_c");
}
void SoundUtils::TorvikEnemyDeath() {
    Play("torvik_enemy_die");
}
void SoundUtils::TorvikFinish() {
    PlayStyled("torvik_finish", "torvik_finish_c");
}
void SoundUtils::TorvikFruit() {
    PlayStyled("torvik_fruit", "torvik_fruit_c");
}
void SoundUtils::TorvikGameOver() {
    PlayStyled("torvik_gameover", {});
}
void SoundUtils::TorvikItem() {
    Play("torvik_item");
}
void SoundUtils::TorvikJump() {
    PlayStyled("torvik_jump", "torvik_jump_c");
}
void SoundUtils::TorvikJumpPop() {
    PlayStyled("torvik_jumppop", {});
}
void SoundUtils::TorvikShoot() {
    PlayStyled("torvik_shoot", "torvik_shoot_c");
}
void SoundUtils::TorvikStone() {
    Play("torvik_stone");
}

void MusicUtils::MusicSea() {
    // A repeated call does not restart the track, since PlayMusic returns when it already plays.
    if (auto* manager = Pelmora::SoundManager::Instance()) manager->PlayMusic("music_all");
}
