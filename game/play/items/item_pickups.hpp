#pragma once
// The items eggs release (and a few placed in levels). Each passes its effect to the hero and
// then leaves: given back to the pool, or destroyed.
#include "game/play/items/item_base.hpp"

class OtherBonusPot : public ItemBase, public IItem {
public:
    int score = 500;
    void Catch() override;
};

class OtherControlPad : public ItemBase, public IItem {
public:
    int score = 500;
    void Catch() override;
};

class HiddenRubyRing : public ItemBase, public IItem {
public:
    int score = 100;
    void Catch() override;
};

class HiddenFireBall : public ItemBase, public IItem {
public:
    void Catch() override;
};

class HiddenMilk : public ItemBase, public IItem {
public:
    void Catch() override;
};

class HiddenKey : public ItemBase, public IItem {
public:
    void Catch() override;
};

class HiddenHoneyBee : public ItemBase, public IItem {
public:
    void Catch() override;
};

class HiddenExtraLifeDoll : public ItemBase, public IItem {
public:
    void Catch() override;
};

// A placeholder item: catching it does nothing.
class ItemOther : public ItemBase, public IItem {
public:
    void Catch() override {}
};

class StoneAx : public GameBase, public IItem {
public:
    void Catch() override;
};

class Skateboard : public GameBase, public IItem {
public:
    void Catch() override;
};

class Milk : public GameBase, public IItem {
public:
    void Catch() override;
};

class Flower : public GameBase, public IItem {
public:
    void Catch() override;
};

// Also sends its follower after the hero.
class EggPlant : public GameBase, public IItem {
public:
    static constexpr const char* kFollower = "Follow_EggPlant";
    void Catch() override;
};

class LumifaeFairy : public GameBase, public IItem {
public:
    static constexpr const char* kFollower = "Follow_LumifaeFairy";
    void Catch() override;
};
