#pragma once
#include <string>
#include <vector>

#include "framework/items/item_event_args.hpp"
#include "host/records/record.hpp"

namespace Kinetra {

// One editor-set entry of an inventory's stackable items.
struct StackableItemData {
    std::string type;
    int max = 0;
    int startingCount = 0;
};

// One row of ItemManager::GetItems.
struct ItemAndCount {
    std::string type;
    int count = 0;
};

// What an inventory stores under "KX.Persistent.ItemManagerData": stackable counts by type
// (two index-aligned lists) and the single items held.
struct ItemData {
    std::vector<std::string> stackableItemCountsIds;
    std::vector<int> stackableItemCountsCounts;
    std::vector<std::string> items;

    virtual ~ItemData() = default;
    // The count of a stackable type, 1 for a held single item; std::out_of_range for a type
    // held in neither list.
    virtual int Get(const std::string& type) const;
    // Overwrites a stackable count; std::out_of_range when `type` is no stackable id.
    virtual void Set(const std::string& type, int count);
    virtual void AddStackable(const std::string& type, int amount);
    virtual void AddNonStackable(const std::string& type);
    virtual bool ContainsKey(const std::string& type) const;
    // STACKABLE for a stackable id, SINGLE for a held single item (keys and power-ups too), else NONE.
    virtual ItemClass TypeForKey(const std::string& type) const;
    // Takes up to `amount` of a stack (returns what was taken) or removes a single item (1).
    virtual int Consume(const std::string& type, int amount);

protected:
    int StackIndex(const std::string& type) const;
    int SingleIndex(const std::string& type) const;
};
HOST_RECORD(ItemData, stackableItemCountsIds, stackableItemCountsCounts, items);

} // namespace Kinetra
