/*
 * Carries an item from first contact to its effect: inventory, healing or added time. A trigger
 * contact enters CheckCollect, which finds the character behind the collider and calls the virtual
 * DoCollect, where each item type puts its effect; `hasHitCharacter` blocks further contacts until
 * Reset. The CollectItem event follows the effect. With no listener the object is deactivated
 * instead, so whoever listens also takes over hiding it.
 */
#include "framework/items/item.hpp"

#include <algorithm>

#include "framework/combat/character_health.hpp"
#include "framework/core/character.hpp"
#include "framework/core/character_reference.hpp"
#include "framework/items/item_manager.hpp"
#include "framework/level/time_manager_with_timer.hpp"
#include "framework/persistence/persistable_object.hpp"
#include "host/core/log.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

namespace Kinetra {

HOST_REGISTER(Item, "Kinetra::Item", HOST_FIELD(itemClass), HOST_FIELD(type));
HOST_REGISTER(StackableItem, "Kinetra::StackableItem", HOST_BASE(Item), HOST_FIELD(amount));
HOST_REGISTER(ItemHealth, "Kinetra::ItemHealth", HOST_BASE(Item), HOST_FIELD(amount));
HOST_REGISTER(TimeBoost, "Kinetra::TimeBoost", HOST_BASE(Item), HOST_FIELD(amount));

namespace {
ItemManager* InventoryOf(Kinetra::Character* character) {
    return character ? character->GetComponentInChildren<ItemManager>() : nullptr;
}
} // namespace

void Item::Init() {
    myCollider = GetComponent<Host::Collider2D>();
    if (!myCollider)
        Host::Log::Error("An Item must be on the same GameObject as a Collider2D (" + GameObject().Name() + ").");
}

void Item::CheckCollect(Host::Collider2D& other) {
    if (hasHitCharacter) return;
    // The touching object need not be the character itself, only carry a reference to one.
    // Contacts that lead to no character return before the flag is set, so the item stays
    // collectable.
    auto* reference = other.GameObject().GetComponent<ICharacterReference>();
    Kinetra::Character* character = reference ? reference->Character() : nullptr;
    if (!character) return;
    // Set before DoCollect, so a further contact during collection, or from another collider of
    // the same character, cannot collect the item twice.
    hasHitCharacter = true;
    DoCollect(character);
}

void Item::DoCollect(Kinetra::Character* character) {
    // A character without an inventory still collects: the event and the persistent state go ahead
    // regardless.
    if (ItemManager* inventory = InventoryOf(character)) inventory->CollectItem(*this);
    DoEventForCollect(character);
    if (auto* persistent = GetComponent<PersistableObject>()) persistent->SetState(false);
}

void Item::DoEventForCollect(Kinetra::Character* character) {
    if (CollectHasListener()) OnCollectItem(itemClass, type, character);
    else GameObject().SetActive(false);
}

void Item::OnCollectItem(Kinetra::Character* character) { OnCollectItem(itemClass, type, character); }

void Item::OnCollectItem(Kinetra::ItemClass cls, const std::string& itemType, Kinetra::Character* character) {
    // Items that are not stacks report an amount of 1.
    OnCollectItem(cls, itemType, 1, character);
}

void Item::OnCollectItem(Kinetra::ItemClass cls, const std::string& itemType, int amount, Kinetra::Character* character) {
    if (CollectItem.HasHandlers()) CollectItem.Raise(this, ItemEventArgs(cls, itemType, amount, character));
}

// An object that collection deactivated is not reactivated here.
void Item::Reset() {
    hasHitCharacter = false;
    if (myCollider) myCollider->Enabled(true);
}

void StackableItem::Init() {
    Item::Init();
    if (itemClass != ItemClass::STACKABLE) {
        Host::Log::Warning("StackableItems should have the item class STACKABLE, updating");
        // Corrected at start, so the inventory and the event both see the stackable class.
        itemClass = ItemClass::STACKABLE;
    }
}

// Replaces the base version so that the event carries the stack size: a stack of 5 raises one
// event with amount 5, where the base path would report 1.
void StackableItem::DoCollect(Kinetra::Character* character) {
    if (ItemManager* inventory = InventoryOf(character)) inventory->CollectItem(*this);
    if (CollectHasListener()) OnCollectItem(itemClass, type, amount, character);
    else GameObject().SetActive(false);
}

void ItemHealth::Init() {
    Item::Init();
    // Overwrites the configured class without a warning, so setting another one has no effect.
    itemClass = ItemClass::SINGLE;
}

void ItemHealth::DoCollect(Kinetra::Character* character) {
    if (auto* health = character ? character->GetComponentInChildren<CharacterHealth>() : nullptr)
        health->Heal(amount);
    else
        Host::Log::Warning("Tried to add health but the character doesn't have a CharacterHealth");
    // Runs even when nothing could be healed, so the item counts as collected either way.
    DoEventForCollect(character);
}

void TimeBoost::Init() {
    if (!dynamic_cast<TimeManagerWithTimer*>(TimeManager::Instance()))
        Host::Log::Error("TimeBoost will not work as the TimeManager is not a TimeManagerWithTimer");
}

void TimeBoost::DoCollect(Kinetra::Character* character) {
    // The sum is held between 0 and `maxTime`: with 50 on the timer, an amount of 20 and a maximum
    // of 60, the 70 is cut to 60. A negative amount stops at 0.
    if (auto* timer = dynamic_cast<TimeManagerWithTimer*>(TimeManager::SafeInstance()))
        timer->timer = std::max(0.0f, std::min(timer->timer + amount, timer->maxTime));
    else
        Host::Log::Warning("TimeBoost collected without a TimeManagerWithTimer: no time was added.");
    // Follows whether or not time was added; unlike ItemHealth, a time boost is also handed to the
    // inventory.
    Item::DoCollect(character);
}

} // namespace Kinetra
