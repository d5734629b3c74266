#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "host/core/game_object.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {
class CharacterLoader;
}

// The play scene's level flow: on creation it loads the template of the highest unlocked
// level, hands the hero's character to the character loader and hides the banner.
class GameManager : public Pelmora::SingletonGame<GameManager> {
public:
    static constexpr int kLevelCount = 33;

    // The level-template names by level (entry 0 is level 1).
    std::array<std::string, kLevelCount> levels;
    std::vector<Host::Ref<Host::GameObject>> BgList;
    Host::Ref<Host::GameObject> fade;
    Host::Ref<Kinetra::CharacterLoader> characterLoader;

    GameManager();

    // The template name of `level` (1 to kLevelCount): "Stage1_1" to "Stage1_3", "Stage1",
    // then "Stage2" for level 5 on.
    static std::string LevelTemplate(int level);

    // The template played at stored highest level `maxLevel`; empty from 34 on (the game is
    // through), and levels below 1 count as 1.
    std::string_view TemplateFor(int maxLevel) const;

    // Shows every background object named `bg`; the others stay as they are.
    void ShowBg(std::string_view bg);
    // The energy bar ran out: the hero dies.
    void GameOver();
    // The fade flashes on for 0.3 s.
    void ShowFadeCaamera();
    void Victory() {}

protected:
    void OnCreate() override;
};
