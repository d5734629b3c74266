#pragma once
#include <string>

#include "host/core/component.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

class CharacterHealth;
class ItemManager;

// Below a character: every `threshold` collected items of `itemType` become one life.
class ItemsToLives : public Host::Component {
public:
    std::string itemType;
    int threshold = 100;
    Host::Ref<CharacterHealth> characterHealth;
    Host::Ref<ItemManager> itemManager;

    void OnStart() override;

private:
    Host::Connection collected_; // ends with the component
};

} // namespace Kinetra
