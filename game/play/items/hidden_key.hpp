#pragma once
#include "game/play/items/item_base.hpp"

// Released by a hidden egg: the key is stored with the progress, not given to the hero.
class HiddenKey : public ItemBase, public IItem {
public:
    void Catch() override;
};
