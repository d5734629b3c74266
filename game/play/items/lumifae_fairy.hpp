#pragma once
#include "game/play/items/item_base.hpp"

// Released by a fairy egg. Also sends its follower after the hero.
class LumifaeFairy : public GameBase, public IItem {
public:
    static constexpr const char* kFollower = "Follow_LumifaeFairy";
    void Catch() override;
};
