#pragma once
#include "game/play/items/item_base.hpp"

// Released by a hidden egg: the bee is stored with the progress, not given to the hero.
class HiddenHoneyBee : public ItemBase, public IItem {
public:
    void Catch() override;
};
