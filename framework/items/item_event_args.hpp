#pragma once
#include <cstdint>
#include <string>

#include "framework/core/character_events.hpp"

namespace Kinetra {

// Values are compared exactly, never as flags.
enum class ItemClass : int32_t { NONE = 0, STACKABLE = 1, SINGLE = 2, POWER_UP = 4, KEY = 8 };

// An item collected, consumed or whose maximum changed; a new record for every raise.
struct ItemEventArgs : CharacterEventArgs {
    Kinetra::ItemClass ItemClass = Kinetra::ItemClass::NONE;
    std::string Type;

    ItemEventArgs(Kinetra::ItemClass itemClass, std::string type, Kinetra::Character* character)
        : ItemEventArgs(itemClass, std::move(type), 1, character) {}
    ItemEventArgs(Kinetra::ItemClass itemClass, std::string type, int amount, Kinetra::Character* character)
        : CharacterEventArgs(character), ItemClass(itemClass), Type(std::move(type)), amount_(amount) {}

    virtual int Amount() const { return amount_; }
    virtual void Amount(int value) { amount_ = value; }
    int IntValue() const { return Amount(); }
    void IntValue(int) {} // the amount is set through Amount only

private:
    int amount_ = 1;
};

} // namespace Kinetra
