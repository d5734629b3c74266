/*
 * Shared helpers for the social screens: filling labels, avatars and flags, granting lives,
 * signing in, and dropping stored times that can't be read. Pictures come from a cache first;
 * avatars are otherwise downloaded in a routine on the calling component, while flags are read
 * from the asset folder. Sign-in is a chain of two requests, login and then name, and the caller's
 * callback runs after both have succeeded.
 */
#include "game/social/detail/social_views.hpp"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>

#include "game/play/audio/sound_utils.hpp"
#include "game/play/progress/cache_utils.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/util/download_texture_custom.hpp"
#include "game/play/util/json_utils.hpp"
#include "game/shell/main_screens.hpp"
#include "game/shell/popup_ui.hpp"
#include "game/social/detail/social_checks.hpp"
#include "game/social/leader_boards.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/platform/device_clock.hpp"
#include "host/social/social_network.hpp"
#include "host/storage/player_settings.hpp"

namespace SocialViews {

namespace {

Host::Engine& Eng() { return Host::Engine::Get(); }

// A failed download hands back the 4 x 4 placeholder.
bool Downloaded(const std::shared_ptr<Host::Texture>& texture) {
    return texture && !(texture->Width() == 4 && texture->Height() == 4);
}

} // namespace

void SetText(const Host::Ref<Host::UILabel>& label, const std::string& text) {
    if (label) label->text = text;
}

void Activate(const Host::Ref<Host::GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

// `loaded` runs when a picture has been set, either at once from the cache or later from the
// download. With a bad id, no address or a failed download it isn't called and the avatar keeps
// its present texture.
void LoadAvatar(Host::Component& owner, const std::string& fbId, Host::Ref<Host::UITexture> avatar,
                std::function<void()> loaded) {
    if (!avatar) return;
    if (const UserCache* cached = AvatarCache::GetUserCache(fbId)) {
        avatar->MainTexture(cached->Tex);
        if (loaded) loaded();
        return;
    }
    // The id becomes part of the address, so anything but digits stops here.
    if (!SocialChecks::IsSocialId(fbId)) return;
    const std::string url = Eng().Service<Host::SocialNetwork>().PictureUrl(fbId);
    if (url.empty()) return;
    owner.StartRoutine(DownloadTextureCustom::Download(
        url + "?width=80&height=80",
        [fbId, avatar, loaded = std::move(loaded)](std::shared_ptr<Host::Texture> tex) {
            // The avatar is tested again because it may have been destroyed while the download
            // ran. Placeholders are not cached, so a later call can retry.
            if (!Downloaded(tex) || !avatar) return;
            avatar->MainTexture(tex);
            AvatarCache::AddCache(fbId, tex);
            if (loaded) loaded();
        }));
}

std::shared_ptr<Host::Texture> FlagImage(const std::string& resource) {
    // By file, so engines on other asset folders never share an answer.
    static std::map<std::string, std::shared_ptr<Host::Texture>> loaded;
    const std::string file = Eng().AssetPath("resources/" + resource + ".png");
    if (auto it = loaded.find(file); it != loaded.end()) return it->second;
    std::shared_ptr<Host::Texture> tex;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) tex = Host::Texture::LoadFile(file);
    // A missing file is stored too, as null, so the disk is checked once per path.
    loaded.emplace(file, tex);
    return tex;
}

void LoadFlag(const Host::Ref<Host::UITexture>& flag, const std::string& code, bool fallBack) {
    if (!flag) return;
    flag->GameObject().SetActive(true);
    std::shared_ptr<Host::Texture> tex = FlagImage(SocialChecks::FlagResource(code));
    // A well-formed code without a picture, such as "zz", gets the default flag here; without
    // `fallBack` the old texture stays.
    if (!tex && fallBack) tex = FlagImage("Flags/default");
    if (tex) flag->MainTexture(std::move(tex));
}

void GrantLives(int lives) {
    // The life count is stored before the map and the info panel are told to update, so they can
    // show the new value.
    GameSharedPref::SetLife(lives);
    if (auto* map = Eng().FindObjectOfType<V_MapManager>()) map->UpdateLife();
    if (auto* info = Eng().FindObjectOfType<B_PanelInfo>()) info->UpdateLife();
    SoundUtils::Torvik1Up();
    if (auto* popup = Eng().FindObjectOfType<PopupUI>()) {
        popup->Show("Congratulation", "You Get " + std::to_string(lives) + " Life", nullptr, nullptr);
        popup->HideNo();
    }
    Host::Log::Info("You Get " + std::to_string(lives) + " Life");
}

void SignIn(Host::Component& requester, std::vector<std::string> permissions, std::function<void()> signedIn) {
    auto& social = Eng().Service<Host::SocialNetwork>();
    // The login answers later; this reference lets the callback see whether the requester still
    // exists.
    Host::Ref<Host::Component> self(&requester);
    social.LogInWithReadPermissions(
        std::move(permissions), requester, [self, signedIn = std::move(signedIn)](const Host::SocialResult&) {
            auto& social = Eng().Service<Host::SocialNetwork>();
            const auto& token = social.CurrentAccessToken();
            // The login result itself is not read: what counts is a live session with a token
            // whose user id is all digits.
            if (!self || !social.IsLoggedIn() || !token || !SocialChecks::IsSocialId(token->userId)) return;
            // Saved before the name is asked for, so a failed name request leaves the id stored
            // although `signedIn` does not run.
            CacheUtils::SaveFbId(token->userId);
            social.GraphGet("me?fields=name", *self, [signedIn](const Host::SocialResult& result) {
                auto name = JsonUtils::ParserDataFromJsonString<FbName>(result.rawResult);
                // Both the request and the parse must succeed; the log takes the parse error when
                // the request itself went well.
                if (!result.Succeeded() || !name) {
                    Host::Log::Error("ERROR : - LeaderSceneManager : " +
                                     (result.Succeeded() ? name.error : result.error));
                    return;
                }
                CacheUtils::SaveUserName(SocialChecks::ShownName(name.value->name));
                if (signedIn) signedIn();
            });
        });
}

void ForgetUnreadableDay(const std::string& key) {
    auto& store = Eng().Service<Host::PlayerSettings>();
    const std::string text = store.GetString(key);
    if (!text.empty() && !Host::LocalDateTime::Parse(text)) store.DeleteKey(key);
}

void ForgetUnreadableStart(const std::string& key) {
    auto& store = Eng().Service<Host::PlayerSettings>();
    const std::string text = store.GetString(key);
    if (text.empty()) return;
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one non-negative number: "12x" stops early at the x, "-5" is below
    // zero, and too many digits set `ec`. Each of these deletes the key.
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 0) store.DeleteKey(key);
}

} // namespace SocialViews
