#pragma once
#include "game/play/items/item_base.hpp"

// Released by a hidden egg: the same milk as the visible egg's.
class HiddenMilk : public ItemBase, public IItem {
public:
    void Catch() override;
};
