#pragma once
#include <string>

namespace Host {

// A new random (version 4) globally unique identifier in its text form,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case. It comes from the system's entropy,
// not from the seeded Random, so identifiers stay unique across runs with the same seed
// and taking one never shifts the game's random numbers.
std::string NewGuid();

} // namespace Host
