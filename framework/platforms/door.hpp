#pragma once
#include "framework/platforms/platform.hpp"

namespace Kinetra {

// A door: a platform that is open or closed. Forcing it open or closed sets its state at
// once, without any opening or closing motion; the full door (keys, entering, motion) builds
// on this.
class Door : public Platform {
public:
    virtual bool IsOpen() const { return open_; }
    virtual void ForceOpen() { open_ = true; }
    virtual void ForceClosed() { open_ = false; }

private:
    bool open_ = false;
};

} // namespace Kinetra
