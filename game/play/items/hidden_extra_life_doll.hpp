#pragma once
#include "game/play/items/item_base.hpp"

// Released by a hidden egg: the extra-life doll.
class HiddenExtraLifeDoll : public ItemBase, public IItem {
public:
    void Catch() override;
};
