#pragma once
#include <optional>
#include <string>

#include "host/core/component.hpp"

namespace Kinetra {

// A place in the level where the character can come back after a death.
class RespawnPoint : public Host::Component {
public:
    bool isDefaultStartingPoint = false;
    std::optional<std::string> identifier;

    // Makes this the point the next respawn uses.
    virtual void SetActive();
    // Marks this point reached without making it the active one.
    virtual void SetEnabled();
};

} // namespace Kinetra
