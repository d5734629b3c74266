#pragma once
#include "game/play/items/item_base.hpp"

// Released by a bonus-pot egg: the hero's bonus pot and points, then back to its pool.
class OtherBonusPot : public ItemBase, public IItem {
public:
    int score = 500;
    void Catch() override;
};
