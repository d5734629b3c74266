#pragma once
#include "host/core/event.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// Base of the framework's event records. Handlers get the raising object as sender and a
// record that may be reused by its owner: copy what you keep.
struct EventArgs {
    virtual ~EventArgs() = default;
};

template <class Args = EventArgs>
using EventHandler = Host::Event<Host::Object*, const Args&>;

} // namespace Kinetra
