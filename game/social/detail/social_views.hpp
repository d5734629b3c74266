#pragma once
// What the leaderboard rows, the map's top-player slots and the free-life panels share: the
// avatar of a social id (cached for the process), the flag of a country code, the grant of
// lives, and signing in through the social network.
#include <functional>
#include <memory>
#include <string>

#include "host/core/component.hpp"
#include "host/core/game_object.hpp"
#include "host/render/texture.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_texture.hpp"

namespace SocialViews {

void SetText(const Host::Ref<Host::UILabel>& label, const std::string& text);
void Activate(const Host::Ref<Host::GameObject>& obj, bool active);

// The avatar of `fbId` into `avatar`: at once from AvatarCache, else downloaded from the social
// network's profile-picture address at 80 x 80 and added to the cache. `loaded` runs once the
// widget shows the image. A failed download, an id that is not a social id, or no picture
// service leave the widget as it is. The download goes with `owner`.
void LoadAvatar(Host::Component& owner, const std::string& fbId, Host::Ref<Host::UITexture> avatar,
                std::function<void()> loaded);
// The flag of `code`: "Flags/default" for an empty code or one that is not two letters, else
// "Flags/" + the lower-case code, falling back to "Flags/default" when `fallBack` is set and no
// such image exists; without an image the widget keeps what it shows. The flag's object is
// switched on.
void LoadFlag(const Host::Ref<Host::UITexture>& flag, const std::string& code, bool fallBack);
// The image resource "Flags/..." when it exists (loaded once per process).
std::shared_ptr<Host::Texture> FlagImage(const std::string& resource);

// Adds `lives` to the stored lives, refreshes the map's and the info panel's lives labels, plays
// the one-up sound and shows "You Get <n> Life" under "Congratulation" with only Yes.
void GrantLives(int lives);

// The social login with `permissions`; once logged in, stores the token's user id ("fbid"),
// asks "me?fields=name", stores the name ("db_username") and runs `signedIn`. A cancelled or
// failed login, or a token id that is not a social id, stores nothing and runs nothing; an
// unreadable name is logged as "ERROR : - LeaderSceneManager : " + why.
void SignIn(Host::Component& requester, std::vector<std::string> permissions, std::function<void()> signedIn);

// A stored day gate or timer start that cannot be read is removed, so it counts as absent.
void ForgetUnreadableDay(const std::string& key);
void ForgetUnreadableStart(const std::string& key);

} // namespace SocialViews
