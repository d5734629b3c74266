#pragma once
#include "game/play/items/item_base.hpp"

// Released by a hidden egg: arms the hero with fireballs.
class HiddenFireBall : public ItemBase, public IItem {
public:
    void Catch() override;
};
