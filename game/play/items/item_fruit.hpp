#pragma once
#include "game/play/items/item_base.hpp"

// Fruit: points (doubled once the hero holds the flower) and energy-bar segments. Levels place
// it hidden; it shows when the camera reaches it and vanishes 3.5 s later unless caught.
class ItemFruit : public ItemBase, public IItem {
public:
    static constexpr float kFlickerAfter = 2;
    static constexpr float kLifeSeconds = 3.5f;

    int score = 100;
    int bars = 1; // segments refilled

    void Catch() override;
    void Show();
};
