#pragma once
#include "host/core/component.hpp"
#include "host/core/ref.hpp"

namespace Host {
class Animator;
}

namespace Kinetra {

class Character;

// On an animated model below the character: while its animator applies root motion, the
// distance the animation moved the model moves the character's body instead, and the model
// goes back to the body's origin.
class RovantRootAnimationMatcher : public Host::Component {
public:
    Host::Ref<Kinetra::Character> character; // the character in the parents when not set

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Host::Ref<Host::Animator> myAnimator;
};

} // namespace Kinetra
