#pragma once
#include <string>
#include <vector>

#include "framework/items/item_data.hpp"
#include "framework/persistence/persistable.hpp"

namespace Kinetra {

class Item;

// The character's inventory: stacks counted per type up to a maximum, and single items
// (keys, power-ups, one-off items) by type. Stored as "ItemManagerData".
class ItemManager : public Persistable {
public:
    static constexpr std::string_view UniqueDataIdentifier = "ItemManagerData";

    std::vector<StackableItemData> collectibleItems;
    Host::Ref<Kinetra::Character> character;
    ItemData itemData;
    bool loaded = false;

    EventHandler<ItemEventArgs> ItemCollected;
    EventHandler<ItemEventArgs> ItemConsumed;
    EventHandler<ItemEventArgs> ItemMaxUpdated;

    virtual void OnItemCollected(ItemClass cls, const std::string& type, int amount, Kinetra::Character* c);
    virtual void OnItemConsumed(ItemClass cls, const std::string& type, int amount, Kinetra::Character* c);
    virtual void OnItemMaxUpdated(ItemClass cls, const std::string& type, int amount, Kinetra::Character* c);
    // Both return the amount taken in (for a full stack: the part that did not fit).
    virtual int CollectItem(Item& item);
    virtual int CollectItem(ItemClass cls, const std::string& type, int amount);
    // Sets a count held to the type's maximum; no event, no save.
    virtual int SetItemCount(const std::string& type, int amount);
    virtual int ItemCount(const std::string& type) const;
    virtual int ItemMax(const std::string& type) const;
    virtual int IncreaseItemMax(const std::string& type, int amount);
    virtual void SetItemMax(const std::string& type, int amount);
    // Returns what was taken; no save.
    virtual int ConsumeItem(const std::string& type, int amount);
    virtual std::vector<ItemAndCount> GetItems() const;
    virtual bool HasItem(const std::string& type) const { return ItemCount(type) > 0; }
    virtual int DoCollectStackable(ItemClass cls, const std::string& type, int amount);
    virtual int DoCollect(ItemClass cls, const std::string& type, int amount);

    // ---- Persistable
    Kinetra::Character* Character() const override { return character.Get(); }
    Host::RecordResult<std::string> SaveData() override;
    std::string Identifier() const override { return std::string(UniqueDataIdentifier); }
    std::string SavedObjectType() const override;
    std::string ApplySaveData(std::string_view text) override;
    void ResetSaveData() override;
    void Init() override;

    // Finds its character; an inventory does not load on creation.
    void OnCreate() override;

protected:
    ItemData StartingData() const;
    StackableItemData* Entry(const std::string& type);
};

} // namespace Kinetra
