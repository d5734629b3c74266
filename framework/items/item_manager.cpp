/*
 * Runs an inventory on top of ItemData: it applies the maxima from collectibleItems, raises events
 * for changes and turns the contents into save text and back. Collecting goes from CollectItem to
 * DoCollectStackable or DoCollect, which update itemData first and then call OnItemCollected to
 * save and notify. Contents come either from ApplySaveData or, when nothing was applied by the
 * time Init checks, from the starting counts. Both paths set loaded, and until then ItemCount
 * answers 0.
 */
#include "framework/items/item_manager.hpp"

#include <algorithm>

#include "framework/core/character.hpp"
#include "framework/items/item.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/records/xml_records.hpp"

namespace Kinetra {

HOST_REGISTER(ItemManager, "Kinetra::ItemManager", HOST_BASE(Persistable), HOST_FIELD(collectibleItems));

void ItemManager::OnCreate() { character = GetComponentInParent<Kinetra::Character>(); }

void ItemManager::Init() {
    Persistable::Init();
    // Set when ApplySaveData has already filled itemData; going on would replace the restored
    // contents with the starting counts.
    if (loaded) return;
    itemData = StartingData();
    character = GetComponentInParent<Kinetra::Character>();
    if (!character)
        Host::Log::Error("An ItemManager must be on a Character's GameObject or one of its children (" +
                         GameObject().Name() + ").");
    // Set before OnLoaded, so that code reacting to it can already read real counts through
    // ItemCount.
    loaded = true;
    OnLoaded();
}

ItemData ItemManager::StartingData() const {
    ItemData data;
    for (const auto& entry : collectibleItems) data.AddStackable(entry.type, entry.startingCount);
    return data;
}

StackableItemData* ItemManager::Entry(const std::string& type) {
    for (auto& entry : collectibleItems)
        if (entry.type == type) return &entry;
    return nullptr;
}

Host::RecordResult<std::string> ItemManager::SaveData() { return Host::XmlRecords::Write(itemData); }

std::string ItemManager::SavedObjectType() const { return Host::detail::ItemName<ItemData>(); }

std::string ItemManager::ApplySaveData(std::string_view text) {
    auto record = Host::XmlRecords::Read<ItemData>(text);
    if (!record) return record.error;
    // Get and Set pair an id with a count by index, so lists of unequal length are refused before
    // itemData is touched. An empty return value means success.
    if (record.value->stackableItemCountsIds.size() != record.value->stackableItemCountsCounts.size())
        return "the stackable ids and counts differ in length";
    itemData = std::move(*record.value);
    loaded = true;
    OnLoaded();
    return {};
}

// Changes memory only: nothing is saved here and no event is raised.
void ItemManager::ResetSaveData() { itemData = StartingData(); }

int ItemManager::CollectItem(Item& item) {
    if (item.itemClass == ItemClass::STACKABLE) {
        // An item may carry the STACKABLE class without being a StackableItem; the cast then gives
        // null and the item counts as 1.
        auto* stack = dynamic_cast<StackableItem*>(&item);
        return DoCollectStackable(ItemClass::STACKABLE, item.type, stack ? stack->amount : 1);
    }
    return DoCollect(item.itemClass, item.type, 1);
}

int ItemManager::CollectItem(ItemClass cls, const std::string& type, int amount) {
    if (cls == ItemClass::STACKABLE) return DoCollectStackable(cls, type, amount);
    return DoCollect(cls, type, amount);
}

int ItemManager::DoCollect(ItemClass cls, const std::string& type, int) {
    // An item of class NONE is announced but not stored, so it can be collected repeatedly. Any
    // other class is held once: a second pickup returns 0 and raises no event.
    if (cls != ItemClass::NONE) {
        if (itemData.ContainsKey(type)) return 0;
        itemData.AddNonStackable(type);
    }
    OnItemCollected(cls, type, 1, character.Get());
    return 1;
}

// Adds to a stack and cuts it off at the maximum. With a maximum of 100, a count of 95 and an
// amount of 10, the stack becomes 100 and 95 + 10 - 100 = 5 is reported, both to the caller and in
// the event. A new stack follows the same rule: 12 against a maximum of 10 stores 10 and reports
// 2.
int ItemManager::DoCollectStackable(ItemClass cls, const std::string& type, int amount) {
    if (cls != ItemClass::STACKABLE && amount != 1) {
        Host::Log::Warning("Tried to collect more than 1 of a non stackable item");
        amount = 1;
    }
    const int max = ItemMax(type);
    int reported = amount;
    if (itemData.TypeForKey(type) == ItemClass::STACKABLE) {
        const int count = itemData.Get(type);
        if (count + amount <= max) {
            itemData.Set(type, count + amount);
        } else {
            itemData.Set(type, max);
            reported = amount + count - max;
        }
    } else if (amount <= max) {
        itemData.AddStackable(type, amount);
    } else {
        itemData.AddStackable(type, max);
        reported = amount - max;
    }
    OnItemCollected(cls, type, reported, character.Get());
    return reported;
}

int ItemManager::SetItemCount(const std::string& type, int amount) {
    // Limits the count from above only; a type missing from collectibleItems has a maximum of 1.
    amount = std::min(amount, ItemMax(type));
    if (itemData.TypeForKey(type) == ItemClass::STACKABLE) itemData.Set(type, amount);
    else itemData.AddStackable(type, amount);
    return amount;
}

int ItemManager::ItemCount(const std::string& type) const {
    // ItemData::Get throws for an unknown type, so the key is checked first and a type not held
    // reads as 0.
    if (!loaded || !itemData.ContainsKey(type)) return 0;
    return itemData.Get(type);
}

int ItemManager::ItemMax(const std::string& type) const {
    for (const auto& entry : collectibleItems)
        if (entry.type == type) return entry.max;
    return 1;
}

int ItemManager::IncreaseItemMax(const std::string& type, int amount) {
    StackableItemData* entry = Entry(type);
    // A type without an entry has no maximum to change, so the default of 1 is returned and no
    // event is raised.
    if (!entry) return 1;
    entry->max += amount;
    OnItemMaxUpdated(ItemClass::STACKABLE, type, entry->max, character.Get());
    return entry->max;
}

void ItemManager::SetItemMax(const std::string& type, int amount) {
    StackableItemData* entry = Entry(type);
    if (!entry) return;
    entry->max = amount;
    OnItemMaxUpdated(ItemClass::STACKABLE, type, entry->max, character.Get());
}

int ItemManager::ConsumeItem(const std::string& type, int amount) {
    // An unknown type ends here without an event. A stack already at 0 is still a known key, so
    // consuming from it raises ItemConsumed with amount 0.
    if (!itemData.ContainsKey(type)) return 0;
    const int consumed = itemData.Consume(type, amount);
    OnItemConsumed(itemData.TypeForKey(type), type, consumed, character.Get());
    return consumed;
}

std::vector<ItemAndCount> ItemManager::GetItems() const {
    std::vector<ItemAndCount> rows;
    // Single items come first, then the stacks, including those whose count is 0.
    for (const auto& single : itemData.items) rows.push_back({single, 1});
    for (size_t i = 0; i < itemData.stackableItemCountsIds.size() && i < itemData.stackableItemCountsCounts.size(); ++i)
        rows.push_back({itemData.stackableItemCountsIds[i], itemData.stackableItemCountsCounts[i]});
    return rows;
}

void ItemManager::OnItemCollected(ItemClass cls, const std::string& type, int amount, Kinetra::Character* c) {
    // Saving comes before the event, so the new item is already part of the saved contents when
    // handlers run.
    if (saveOnChange) Save(*this);
    if (ItemCollected.HasHandlers()) ItemCollected.Raise(this, ItemEventArgs(cls, type, amount, c));
}

void ItemManager::OnItemConsumed(ItemClass cls, const std::string& type, int amount, Kinetra::Character* c) {
    if (ItemConsumed.HasHandlers()) ItemConsumed.Raise(this, ItemEventArgs(cls, type, amount, c));
}

void ItemManager::OnItemMaxUpdated(ItemClass cls, const std::string& type, int amount, Kinetra::Character* c) {
    if (ItemMaxUpdated.HasHandlers()) ItemMaxUpdated.Raise(this, ItemEventArgs(cls, type, amount, c));
}

} // namespace Kinetra
