#pragma once
#include "game/play/items/item_base.hpp"

// Released by an eggplant egg. Also sends its follower after the hero.
class EggPlant : public GameBase, public IItem {
public:
    static constexpr const char* kFollower = "Follow_EggPlant";
    void Catch() override;
};
