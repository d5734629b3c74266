#pragma once
#include "game/play/items/item_base.hpp"

// Released by a milk egg.
class Milk : public GameBase, public IItem {
public:
    void Catch() override;
};
