#pragma once
#include <string>
#include <utility>

namespace Kinetra {

// Name and description of a movement variant, for the level editor's catalogue.
struct MovementInfo {
    std::string Name;
    std::string Description;
    MovementInfo() = default;
    MovementInfo(std::string name, std::string description) : Name(std::move(name)), Description(std::move(description)) {}
};

} // namespace Kinetra
