/*
 * Builds the name of a singleton's object from its class name: "A::B" gives "(singleton) A.B".
 */
#include "game/play/foundation/singleton_game.hpp"

namespace Pelmora::detail {

std::string SingletonObjectName(std::string_view className) {
    std::string name = "(singleton) ";
    name.reserve(name.size() + className.size());
    for (size_t i = 0; i < className.size(); ++i) {
        if (className[i] == ':' && i + 1 < className.size() && className[i + 1] == ':') {
            name += '.';
            // Skips the second colon of the pair; a single colon is copied unchanged.
            ++i;
        } else {
            name += className[i];
        }
    }
    return name;
}

} // namespace Pelmora::detail
