#pragma once
#include "game/play/items/item_base.hpp"

// Released by a control-pad egg: the hero's control pad and points. It is destroyed, not
// pooled.
class OtherControlPad : public ItemBase, public IItem {
public:
    int score = 500;
    void Catch() override;
};
