/*
 * Looks up and changes an inventory's contents by linear search over two kinds of storage: stacks,
 * whose id and count share one index in two parallel lists, and single items, where being listed
 * stands for a count of 1. Lookups try the stacks first, so a type present in both is treated as a
 * stack. The two Add methods append without looking for duplicates, and a repeated type stays
 * hidden behind its first entry, so a caller has to check first.
 */
#include "framework/items/item_data.hpp"

#include <stdexcept>

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(StackableItemData, HOST_FIELD(type), HOST_FIELD(max), HOST_FIELD(startingCount));

int ItemData::StackIndex(const std::string& type) const {
    for (size_t i = 0; i < stackableItemCountsIds.size(); ++i)
        if (stackableItemCountsIds[i] == type) return static_cast<int>(i);
    return -1;
}

int ItemData::SingleIndex(const std::string& type) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == type) return static_cast<int>(i);
    return -1;
}

int ItemData::Get(const std::string& type) const {
    // The index is checked against the counts too, since both lists are public and could differ in
    // length; an id without a count falls through to the single items.
    if (int i = StackIndex(type); i >= 0 && static_cast<size_t>(i) < stackableItemCountsCounts.size())
        return stackableItemCountsCounts[static_cast<size_t>(i)];
    if (SingleIndex(type) >= 0) return 1;
    throw std::out_of_range("The given key '" + type + "' was not present in the item data.");
}

void ItemData::Set(const std::string& type, int count) {
    int i = StackIndex(type);
    if (i < 0 || static_cast<size_t>(i) >= stackableItemCountsCounts.size())
        throw std::out_of_range("The given key '" + type + "' was not present in the item data.");
    stackableItemCountsCounts[static_cast<size_t>(i)] = count;
}

void ItemData::AddStackable(const std::string& type, int amount) {
    stackableItemCountsIds.push_back(type);
    stackableItemCountsCounts.push_back(amount);
}

void ItemData::AddNonStackable(const std::string& type) { items.push_back(type); }

bool ItemData::ContainsKey(const std::string& type) const { return StackIndex(type) >= 0 || SingleIndex(type) >= 0; }

ItemClass ItemData::TypeForKey(const std::string& type) const {
    if (StackIndex(type) >= 0) return ItemClass::STACKABLE;
    if (SingleIndex(type) >= 0) return ItemClass::SINGLE;
    return ItemClass::NONE;
}

// A stack of 3 asked for 5 drops to 0 and returns 3; a stack of 5 asked for 3 keeps 2 and returns
// 3. An emptied stack keeps its entry, so ContainsKey stays true for it.
int ItemData::Consume(const std::string& type, int amount) {
    if (int i = StackIndex(type); i >= 0 && static_cast<size_t>(i) < stackableItemCountsCounts.size()) {
        int& count = stackableItemCountsCounts[static_cast<size_t>(i)];
        if (count < amount) {
            const int old = count;
            count = 0;
            return old;
        }
        count -= amount;
        return amount;
    }
    if (int i = SingleIndex(type); i >= 0) {
        items.erase(items.begin() + i);
        return 1;
    }
    return 0;
}

} // namespace Kinetra
