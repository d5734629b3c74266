#pragma once
#include "game/play/items/item_base.hpp"

// Released by a stone-axe egg: arms the hero with stone axes. It is destroyed, not pooled.
class StoneAx : public GameBase, public IItem {
public:
    void Catch() override;
};
