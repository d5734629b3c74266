#pragma once
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "game/shell/popup_base.hpp"
#include "game/shell/velmo_respone.hpp"
#include "host/core/game_object.hpp"
#include "host/core/routine.hpp"
#include "host/ui/ui_grid.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_texture.hpp"

// An entry of the remote configuration's more-games list: its name and downloaded icon; a click
// opens its store address (https addresses only).
class MoreGameItem : public Pelmora::MonoBase {
public:
    Host::Ref<Host::UILabel> TxtName;
    Host::Ref<Host::UITexture> Icon;
    VelmoRespone::MoreGameData _config;

    void Config(const VelmoRespone::MoreGameData& entry);
    void OnClick();
};

// The same without a name, for the pre-placed page.
class B_MoreGameItem : public Pelmora::MonoBase {
public:
    Host::Ref<Host::UITexture> Icon;
    VelmoRespone::MoreGameData _config;

    void Config(const VelmoRespone::MoreGameData& entry);
    void OnClick();
};

namespace Pelmora {

// An entry with its rating in stars.
class MoreGameItem : public MonoBase {
public:
    Host::Ref<Host::UITexture> Icon;
    Host::Ref<Host::UILabel> TxtName;
    std::vector<Host::Ref<Host::GameObject>> StarList;
    VelmoRespone::MoreGameData _data;

    // Shows min(star, stars held) stars; the icon changes only when the download gives an image.
    void Config(const VelmoRespone::MoreGameData& entry);
    void OnClick();
};

} // namespace Pelmora

// A toggled panel whose grid is filled from the list, once per scene. Its button shows once the
// list has arrived.
class VelmoMoreGame : public Pelmora::SingletonGame<VelmoMoreGame> {
public:
    Host::Ref<Host::GameObject> Panel;
    Host::Ref<Host::GameObject> Fade;
    Host::Ref<Host::UIGrid> Grid;
    Host::Ref<::MoreGameItem> MoreGamePref; // the template item, copied into the grid
    Host::Ref<Host::GameObject> ButtonMoreGame;

    void CheckButton();
    void Show();
    void LoadMoreGame();

protected:
    void OnStart() override;

private:
    Host::Routine Poll();
    Host::RoutineHandle poll_;
    bool polling_ = false;
};

// A page of pre-placed items: as many entries as there are items are shown.
class B_MoreGames : public Pelmora::SingletonGame<B_MoreGames> {
public:
    Host::Ref<Host::GameObject> Loading;
    Host::Ref<Host::GameObject> Panel;
    Host::Ref<Host::UIGrid> Grid;
    std::vector<Host::Ref<B_MoreGameItem>> ItemList;

    void ShowMoreGames();

protected:
    void OnStart() override;

private:
    Host::Routine Wait();
};

// A popup of pre-placed items; its open button shows once the list has arrived.
class V_PopupMoreGame : public Pelmora::SingletonGame<V_PopupMoreGame> {
public:
    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<Host::GameObject> ButtonMoreGame;
    std::vector<Host::Ref<::MoreGameItem>> ItemList;

    void Show();
    void OnClickExit();
    void OnClickVisitStore();

protected:
    void OnStart() override;

private:
    Host::Routine Wait();
};
