#pragma once
#include "game/play/items/item_base.hpp"

// Released by a skateboard egg: puts the hero on the skateboard.
class Skateboard : public GameBase, public IItem {
public:
    void Catch() override;
};
