/*
 * Pays out a caught fruit as points, a sound and bar segments, then destroys it; once shown, an
 * uncaught fruit is destroyed by its own timer.
 */
#include "game/play/items/item_fruit.hpp"

#include "game/play/progress/life_and_score.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "game/play/hero/torvik.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

void ItemFruit::Catch() {
    if (GameObject().IsDestroying()) return;
    const Torvik* hero = Torvik::Instance();
    // A score of 100 pays 200 while IsFlower holds; without a hero it stays 100.
    const int points = hero && hero->IsFlower() ? score * 2 : score;
    if (LifeAndScore* counter = LifeAndScore::Instance()) counter->UpdateScore(points, trans);
    SoundUtils::TorvikFruit();
    if (LifeBars* bar = LifeBars::Instance()) bar->UpdateBars(bars);
    GameObject().GetEngine().Destroy(GameObject());
}

void ItemFruit::Show() {
    if (Host::SpriteRenderer* sprite = GSprite.Get()) sprite->Enabled(true);
    // Blinking covers the last 1.5 s, from 2 s after showing to 3.5 s.
    Invoke(kFlickerAfter, [this] { Flicker(); });
    Invoke(kLifeSeconds, [this] {
        if (!GameObject().IsDestroying()) GameObject().GetEngine().Destroy(GameObject());
    });
}

HOST_REGISTER(ItemFruit, "ItemFruit", HOST_FIELD(score), HOST_FIELD(bars));
