/*
 * Holds the small steps that caught items share: checking that an item is still there, removing
 * it, scoring, and sending a pooled follower after the hero.
 */
#include "game/play/items/detail/catch_steps.hpp"

#include <string_view>

#include "game/play/hero/torvik.hpp"
#include "game/play/items/follow.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/play/util/pool_utils.hpp"
#include "host/core/engine.hpp"

namespace Pelmora::detail {

bool Gone(const Host::Component& item) {
    const Host::GameObject& o = item.GameObject();
    // Covers both ways out: destruction, and an object switched off.
    return o.IsDestroying() || !o.ActiveInHierarchy();
}

void GiveBack(Host::Component& item) {
    PoolUtils::Despawn(item.Transform());
}
void DestroyObject(Host::Component& item) {
    item.GameObject().GetEngine().Destroy(item.GameObject());
}

void AddScore(int score, Host::Transform* at) {
    if (LifeAndScore* counter = LifeAndScore::Instance()) counter->UpdateScore(score, at);
}

void SendFollower(const char* name, Host::Component& item) {
    Torvik* hero = Torvik::Instance();
    // Checked before spawning, so no follower appears without a target.
    if (!hero) return;
    if (Follow* follower = PoolUtils::Spawn<Follow>(std::string_view(name), item.Transform().Position()))
        follower->SetTarget(&hero->Transform());
}

} // namespace Pelmora::detail
