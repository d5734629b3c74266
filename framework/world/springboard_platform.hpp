#pragma once
#include "framework/platforms/platform.hpp"
#include "host/core/ref.hpp"
#include "host/render/sprite.hpp"

namespace Kinetra {

// Launches a character that lands on it, springDelay after the landing: to
// springPlusJumpHeight when jump was pressed during the wind-up, else to springHeight. No air
// movement takes control while the character is on the board.
class SpringboardPlatform : public Platform {
public:
    float springDelay = 0.2f;
    float resetDelay = 0.05f;
    float springHeight = 2;
    float springPlusJumpHeight = 4;
    bool pressJumpToGetHighJump = true;
    Host::Sprite sprungSprite;
    Host::Ref<Kinetra::Character> character;
    bool jumpHasBeenPressed = false;
    Host::Sprite originalSprite;

    void Init() override;
    bool CustomCollide(PlatformCollisionArgs& args) override;
    bool SkipMovement(Character* character, Movement* movement) override;
    virtual Host::Routine DelaySpring();
    virtual Host::Routine ResetSpring();
    virtual void DoSpring();
    virtual void DoReset();
};

// Kicks a character touching it with the side that faces the kick to x velocity
// springVelocity, springDelay after the touch.
class HorizontalSpringboardPlatform : public Platform {
public:
    float springDelay = 0.2f;
    float resetDelay = 0.05f;
    float springVelocity = 25;
    Host::Sprite sprungSprite;
    Host::Ref<Kinetra::Character> character;
    Host::Sprite originalSprite;

    void Init() override;
    bool CustomCollide(PlatformCollisionArgs& args) override;
    bool SkipMovement(Character* character, Movement* movement) override;
    virtual Host::Routine DelaySpring();
    virtual Host::Routine ResetSpring();
    virtual void DoSpring();
    virtual void DoReset();
};

} // namespace Kinetra
