#pragma once

namespace Host {
class Animator;
}

namespace Kinetra {

// What facers ask of an animation bridge: replay its state after they changed the animator
// under it, and the state-machine animator it drives (none for a clip player).
class IAnimationBridge {
public:
    virtual ~IAnimationBridge() = default;
    virtual void Reset() = 0;
    virtual Host::Animator* Animator() const = 0;
};

} // namespace Kinetra
