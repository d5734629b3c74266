#pragma once
#include "game/play/items/item_base.hpp"

// Released by a hidden egg: the ruby ring and points.
class HiddenRubyRing : public ItemBase, public IItem {
public:
    int score = 100;
    void Catch() override;
};
