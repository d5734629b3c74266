#pragma once
#include <string>

namespace Game {

// What `torvik --help` prints: the synopsis, every flag with what it does, where progress is
// stored and the controls. The one place the program's flags are described.
std::string Help(const std::string& program);

} // namespace Game
