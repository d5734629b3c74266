/*
 * Shows the remote more-games list in three forms: a toggled panel that copies a template item, a
 * page of pre-placed items and a popup of pre-placed items. The list may arrive after the scene
 * has started, so each form checks for it at start and, if it is not there, looks again on a
 * timer. An item's Config keeps a copy of its entry and starts the icon download, and a click
 * later opens the address from that copy.
 */
#include "game/shell/more_games.hpp"

#include <algorithm>

#include "game/play/audio/sound_manager.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "game/play/util/download_texture_custom.hpp"
#include "game/shell/velmo_execute.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/platform/open_url.hpp"

HOST_REGISTER(MoreGameItem, "MoreGameItem", HOST_FIELD(TxtName), HOST_FIELD(Icon), HOST_BUTTON(OnClick));
HOST_REGISTER(B_MoreGameItem, "B_MoreGameItem", HOST_FIELD(Icon), HOST_BUTTON(OnClick));
HOST_REGISTER(VelmoMoreGame, "VelmoMoreGame", HOST_FIELD(Panel), HOST_FIELD(Fade), HOST_FIELD(Grid),
              HOST_FIELD(MoreGamePref), HOST_FIELD(ButtonMoreGame), HOST_BUTTON(Show));
HOST_REGISTER(B_MoreGames, "B_MoreGames", HOST_FIELD(Loading), HOST_FIELD(Panel), HOST_FIELD(Grid),
              HOST_FIELD(ItemList));
HOST_REGISTER(V_PopupMoreGame, "V_PopupMoreGame", HOST_FIELD(PopupBase), HOST_FIELD(ButtonMoreGame),
              HOST_FIELD(ItemList), HOST_BUTTON(Show), HOST_BUTTON(OnClickExit), HOST_BUTTON(OnClickVisitStore));

namespace Pelmora {
HOST_REGISTER(Pelmora::MoreGameItem, "Pelmora::MoreGameItem", HOST_FIELD(Icon), HOST_FIELD(TxtName),
              HOST_FIELD(StarList), HOST_BUTTON(OnClick));
} // namespace Pelmora

namespace {

// Null until the list has arrived, so callers test it before dereferencing. A list that has
// arrived can still hold no entries.
const auto& List() { return VelmoGame::VelmoExecute::MoreGameList(); }

void Activate(const Host::Ref<Host::GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

// A failed download hands back the 4 x 4 placeholder.
bool Downloaded(const std::shared_ptr<Host::Texture>& texture) {
    // Size is the only sign of failure, so a real 4 x 4 image would be treated as failed as well.
    return texture && !(texture->Width() == 4 && texture->Height() == 4);
}

// Downloads `url` into `icon`; a failure clears it, or, with `keepOnFailure`, leaves it.
void LoadIcon(Host::Component& owner, const std::string& url, Host::Ref<Host::UITexture> icon, bool keepOnFailure) {
    owner.StartRoutine(DownloadTextureCustom::Download(url, [icon, keepOnFailure](std::shared_ptr<Host::Texture> t) {
        // The download finishes after LoadIcon has returned, so the reference is captured by value
        // and tested again here in case the icon is gone.
        if (!icon) return;
        if (Downloaded(t))
            icon->MainTexture(std::move(t));
        else if (!keepOnFailure)
            icon->MainTexture(nullptr);
    }));
}

void Open(const std::string& url) {
    if (!url.empty()) Host::OpenURL(url); // refuses anything but https
}

void ButtonClickSound() {
    if (auto* sm = Pelmora::SoundManager::Instance()) sm->PlaySound("button_click");
}

} // namespace

// ------------------------------------------------------------------ items

void MoreGameItem::Config(const VelmoRespone::MoreGameData& entry) {
    _config = entry;
    if (TxtName) TxtName->text = entry.name;
    LoadIcon(*this, entry.icon, Icon, false);
}

void MoreGameItem::OnClick() {
    SoundUtils::Click();
    Open(_config.url);
}

void B_MoreGameItem::Config(const VelmoRespone::MoreGameData& entry) {
    _config = entry;
    LoadIcon(*this, entry.icon, Icon, false);
}

void B_MoreGameItem::OnClick() {
    SoundUtils::Click();
    Open(_config.url);
}

namespace Pelmora {

void MoreGameItem::Config(const VelmoRespone::MoreGameData& entry) {
    _data = entry;
    if (TxtName) TxtName->text = entry.name;
    // Keeps the rating within the stars held: with 5 stars, a rating of 7 lights 5 and -1 lights
    // none. Stars are only switched on here, so they need to start inactive.
    const int stars = std::clamp(entry.star, 0, static_cast<int>(StarList.size()));
    for (int i = 0; i < stars; ++i) Activate(StarList[static_cast<size_t>(i)], true);
    LoadIcon(*this, entry.icon, Icon, true);
}

void MoreGameItem::OnClick() {
    ButtonClickSound();
    Open(_data.url);
}

} // namespace Pelmora

// ------------------------------------------------------------------ toggled panel

void VelmoMoreGame::OnStart() {
    // Sets the button's first state in either case; the timer below is needed only while the list
    // is missing.
    CheckButton();
    if (!List()) {
        poll_ = StartRoutine(Poll());
        polling_ = true;
    }
}

// Has no exit of its own: CheckButton stops it through poll_ once the list is there.
Host::Routine VelmoMoreGame::Poll() {
    for (;;) {
        co_await Host::Seconds(1);
        CheckButton();
    }
}

void VelmoMoreGame::CheckButton() {
    if (!List()) {
        Activate(ButtonMoreGame, false);
        return;
    }
    Activate(ButtonMoreGame, true);
    // The flag marks poll_ as a running routine. It is cleared along with the stop, so later calls
    // do not stop an old handle again.
    if (polling_) {
        polling_ = false;
        StopRoutine(poll_);
    }
}

void VelmoMoreGame::Show() {
    ButtonClickSound();
    // A second press closes the panel and returns before any filling.
    if (Panel && Panel->ActiveSelf()) {
        Activate(Panel, false);
        Activate(Fade, false);
        return;
    }
    Activate(Panel, true);
    Activate(Fade, true);
    LoadMoreGame();
}

void VelmoMoreGame::LoadMoreGame() {
    // Without a list the grid stays empty, and the next opening tries again.
    if (!List() || !Grid || !MoreGamePref) return;
    Host::Transform& grid = Grid->GameObject().Transform();
    // Existing children mean the grid was filled by an earlier opening. The template must
    // therefore sit outside the grid, or nothing would be copied.
    if (!grid.Children().empty()) return;
    for (const auto& entry : *List()) {
        Host::GameObject* copy = Host::Engine::Get().Instantiate(MoreGamePref->GameObject(), &grid);
        if (!copy) continue;
        // The copy is switched on before Config starts the download routine on it, whatever state
        // the template is in.
        copy->SetActive(true);
        if (auto* item = copy->GetComponent<::MoreGameItem>()) item->Config(entry);
    }
    // Laid out once, after all the copies are in place.
    Grid->Reposition();
}

// ------------------------------------------------------------------ page

void B_MoreGames::OnStart() {
    // Stricter than the panel and the popup: an empty list counts as not arrived, so the loading
    // sign stays up and the wait goes on.
    if (List() && !List()->empty()) {
        Activate(Loading, false);
        ShowMoreGames();
        return;
    }
    Activate(Loading, true);
    Activate(Panel, false);
    StartRoutine(Wait());
}

Host::Routine B_MoreGames::Wait() {
    for (;;) {
        co_await Host::Seconds(0.5f);
        if (List() && !List()->empty()) {
            Activate(Loading, false);
            ShowMoreGames();
            co_return;
        }
    }
}

void B_MoreGames::ShowMoreGames() {
    Activate(Panel, true);
    Activate(Loading, false);
    // All items are hidden first, so those without an entry stay hidden: 4 entries on 6 items show
    // 4, and 10 entries show the first 6.
    for (auto& item : ItemList)
        if (item) item->GameObject().SetActive(false);
    if (List()) {
        const size_t n = std::min(List()->size(), ItemList.size());
        for (size_t i = 0; i < n; ++i) {
            // A missing item uses up its entry; the entry is not moved on to the next item.
            if (!ItemList[i]) continue;
            ItemList[i]->GameObject().SetActive(true);
            ItemList[i]->Config((*List())[i]);
        }
    }
    // Comes last because the set of visible items is settled only now.
    if (Grid) Grid->Reposition();
}

// ------------------------------------------------------------------ popup

void V_PopupMoreGame::OnStart() {
    // The button is never hidden here, so until the list arrives it keeps the state the scene gave
    // it.
    if (List()) {
        Activate(ButtonMoreGame, true);
        return;
    }
    StartRoutine(Wait());
}

Host::Routine V_PopupMoreGame::Wait() {
    for (;;) {
        co_await Host::Seconds(1);
        if (List()) {
            Activate(ButtonMoreGame, true);
            co_return;
        }
    }
}

void V_PopupMoreGame::Show() {
    if (PopupBase) PopupBase->Show();
    // The popup opens even without a list, with its items left as they were. Otherwise each
    // opening configures the items again and restarts their icon downloads, and items beyond the
    // end of the list are not hidden.
    if (!List()) return;
    const size_t n = std::min(List()->size(), ItemList.size());
    for (size_t i = 0; i < n; ++i)
        if (ItemList[i]) ItemList[i]->Config((*List())[i]);
}

void V_PopupMoreGame::OnClickExit() {
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}

void V_PopupMoreGame::OnClickVisitStore() { SoundUtils::Click(); }
