#pragma once
#include <string>

#include "framework/items/item_event_args.hpp"
#include "host/core/component.hpp"
#include "host/core/event.hpp"

namespace Host {
class Collider2D;
}

namespace Kinetra {

class Character;

// A collectable on an object with a 2D trigger collider: a character touching it puts it in
// its inventory; the item then hides its object, or leaves that to its CollectItem listeners.
class Item : public Host::Component {
public:
    Kinetra::ItemClass itemClass = Kinetra::ItemClass::NONE;
    std::string type;
    Host::Ref<Host::Collider2D> myCollider;
    bool hasHitCharacter = false; // collected in this life of the item
    EventHandler<ItemEventArgs> CollectItem;

    virtual void OnCollectItem(Kinetra::Character* character);
    virtual void OnCollectItem(Kinetra::ItemClass cls, const std::string& itemType, Kinetra::Character* character);
    virtual void OnCollectItem(Kinetra::ItemClass cls, const std::string& itemType, int amount, Kinetra::Character* character);
    virtual void Init();
    virtual void CheckCollect(Host::Collider2D& other);
    virtual void DoCollect(Kinetra::Character* character);
    virtual void DoEventForCollect(Kinetra::Character* character);
    // Collectable again; the collider, when there is one, is switched back on.
    virtual void Reset();
    bool CollectHasListener() const { return CollectItem.HasHandlers(); }

    void OnStart() override { Init(); }
    void OnTriggerEnter2D(Host::Collider2D& other) override { CheckCollect(other); }
};

// An item worth `amount` of a stack.
class StackableItem : public Item {
public:
    int amount = 1;
    void Init() override;
    void DoCollect(Kinetra::Character* character) override;
};

// Heals the character by `amount`; it never enters the inventory.
class ItemHealth : public Item {
public:
    int amount = 1;
    void Init() override;
    void DoCollect(Kinetra::Character* character) override;
};

// Adds `amount` seconds to the level timer, held to its maximum.
class TimeBoost : public Item {
public:
    float amount = 0;
    void Init() override;
    void DoCollect(Kinetra::Character* character) override;
};

} // namespace Kinetra
