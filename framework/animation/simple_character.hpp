#pragma once
#include <string>
#include <string_view>

#include "host/anim/sprite_animator.hpp"
#include "host/core/component.hpp"

namespace Kinetra::CharacterSystem2D {

// Plays named clips on the sprite-sheet animator in its children so that each clip shows for
// at least one frame: a switch that comes before the current clip has shown waits (the newest
// switch replacing a waiting one) and plays in the next frame.
class SimpleCharacter : public Host::Component {
public:
    SimpleCharacter();

    void SwitchAnimation(std::string_view name);

    const std::string& CurrentAnimation() const { return currentAnimation; }
    bool HasPlayed() const { return hasPlayed; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void PlayNow(std::string_view name);

    Host::Ref<Host::SpriteAnimator> myAnimator;
    // Names are copied into kept buffers, so switching allocates nothing once they are long enough.
    std::string currentAnimation, queuedAnimation;
    bool hasQueued = false;
    bool hasPlayed = false;
};

} // namespace Kinetra::CharacterSystem2D
