#pragma once
#include "host/core/component.hpp"

namespace Pelmora {

// A build-time helper of the mobile port; nothing happens when the game runs.
class PelmoraScripts : public Host::Component {
public:
    void WriteAndroidManifest() {}
};

} // namespace Pelmora
