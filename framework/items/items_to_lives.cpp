/*
 * Trades collected items for lives by listening to the ItemCollected event of the character's
 * inventory. OnStart looks up the ItemManager and CharacterHealth below the same character and
 * subscribes only when both exist and an item type is set; otherwise it logs a warning and stays
 * idle.
 */
#include "framework/items/items_to_lives.hpp"

#include "framework/combat/character_health.hpp"
#include "framework/core/character.hpp"
#include "framework/items/item_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(ItemsToLives, "Kinetra::ItemsToLives", HOST_FIELD(itemType), HOST_FIELD(threshold));

void ItemsToLives::OnStart() {
    auto* character = GetComponentInParent<Kinetra::Character>();
    if (!character) {
        Host::Log::Warning("ItemsToLives should be placed on or below a Character (" + GameObject().Name() + ").");
        return;
    }
    if (itemType.empty()) {
        Host::Log::Warning("No item type specified, ItemToLives wont work.");
        return;
    }
    itemManager = character->GetComponentInChildren<ItemManager>();
    characterHealth = character->GetComponentInChildren<CharacterHealth>();
    if (!itemManager) Host::Log::Warning("Character does not have an ItemManager, ItemToLives will not work");
    if (!characterHealth) Host::Log::Warning("Character does not have a CharacterHealth, ItemToLives will not work");
    if (!itemManager || !characterHealth) return;
    collected_ = itemManager->ItemCollected.Subscribe(this, [this](Host::Object*, const ItemEventArgs& args) {
        // Both references are tested again because the event can arrive long after OnStart looked
        // them up.
        if (args.Type != itemType || !itemManager || !characterHealth) return;
        // The count is read from the inventory, which is updated before the event, since the
        // event's amount may be just the part that did not fit. With a threshold of 100, going
        // from 98 to 103 items gives one life and leaves 3.
        if (itemManager->ItemCount(itemType) < threshold) return;
        itemManager->ConsumeItem(itemType, threshold);
        characterHealth->CurrentLives(characterHealth->CurrentLives() + 1);
    });
}

} // namespace Kinetra
