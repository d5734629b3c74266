#pragma once
#include "game/play/items/item_base.hpp"

// A placeholder item: catching it does nothing.
class ItemOther : public ItemBase, public IItem {
public:
    void Catch() override {}
};
