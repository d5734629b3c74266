#pragma once
#include "game/play/items/item_base.hpp"

// Released by a flower egg: while the hero holds it, fruit scores double.
class Flower : public GameBase, public IItem {
public:
    void Catch() override;
};
