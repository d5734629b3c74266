/*
 * Holds a character for a short wind-up and then launches it, upwards or sideways. In both boards
 * CustomCollide stores the character and starts DelaySpring, which waits and calls DoSpring; that
 * launches, empties `character`, shows the sprung picture and starts ResetSpring to put the old
 * one back. `character` is both the target and the lock: while it is set, other characters are
 * refused. Init must run before the first launch, since it saves the picture to restore.
 */
#include "framework/world/springboard_platform.hpp"

#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "framework/core/movement/air_movement.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/input.hpp"
#include "host/core/registry.hpp"
#include "host/render/sprite_renderer.hpp"

namespace Kinetra {

HOST_REGISTER(SpringboardPlatform, "Kinetra::SpringboardPlatform", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(springDelay), HOST_FIELD(resetDelay), HOST_FIELD(springHeight),
              HOST_FIELD(springPlusJumpHeight), HOST_FIELD(pressJumpToGetHighJump), HOST_FIELD(sprungSprite));
HOST_REGISTER(HorizontalSpringboardPlatform, "Kinetra::HorizontalSpringboardPlatform", HOST_BASE(Platform),
              HOST_ORDER(-400), HOST_FIELD(springDelay), HOST_FIELD(resetDelay), HOST_FIELD(springVelocity),
              HOST_FIELD(sprungSprite));

namespace {

Host::SpriteRenderer* BoardRenderer(const Platform& p) {
    return p.GetComponentInChildren<Host::SpriteRenderer>();
}

void RememberPicture(const Platform& p, const Host::Sprite& sprung, Host::Sprite& original) {
    // Without a sprung picture nothing is ever swapped. The launch and reset code make the same
    // test, so an original that was not saved is not shown.
    if (!sprung) return;
    if (auto* r = BoardRenderer(p)) original = r->sprite;
}

void ShowPicture(const Platform& p, const Host::Sprite& picture) {
    if (auto* r = BoardRenderer(p)) r->sprite = picture;
}

bool AnyAir(Movement* movement) {
    return movement && movement->Family() == MovementFamily::AIR;
}

} // namespace

// ---- SpringboardPlatform

void SpringboardPlatform::Init() {
    Platform::Init();
    RememberPicture(*this, sprungSprite, originalSprite);
}

bool SpringboardPlatform::CustomCollide(PlatformCollisionArgs& args) {
    auto* c = dynamic_cast<Character*>(args.Character());
    if (!c || !args.RaycastCollider() || args.RaycastCollider()->RaycastType() != RaycastType::FOOT)
        return false;
    // The character being wound up goes on being accepted at each message without starting a
    // second routine.
    if (c == character.Get()) return true;
    // A rising character isn't caught, so one just launched can leave the board even though the
    // lock is already free.
    if (!character && c->Velocity().y <= 0) {
        character = c;
        StartRoutine(DelaySpring());
        return true;
    }
    return false;
}

bool SpringboardPlatform::SkipMovement(Character*, Movement* movement) {
    return AnyAir(movement);
}

Host::Routine SpringboardPlatform::DelaySpring() {
    jumpHasBeenPressed = false;
    float elapsed = 0;
    // The delay is counted before each wait: 0.25 at frames of 0.125 gives two looks at the jump
    // button. A delay of 0 skips the loop, so the launch is immediate and uses springHeight.
    while (elapsed < springDelay) {
        // Looked up again on each pass, because the reference may have emptied during the wait; in
        // that case there is no launch.
        if (Character* c = character.Get()) {
            const ButtonState jump = c->Input() ? c->Input()->JumpButton() : ButtonState::NONE;
            // One frame of DOWN is enough and is remembered to the end of the wind-up. HELD, as
            // with a button pressed before landing, counts only when pressJumpToGetHighJump is
            // off.
            if (jump == ButtonState::DOWN || (jump == ButtonState::HELD && !pressJumpToGetHighJump))
                jumpHasBeenPressed = true;
        } else {
            jumpHasBeenPressed = false;
        }
        elapsed += TimeManager::FrameTime();
        co_await Host::NextFrame();
    }
    // Kept in a local because DoSpring empties `character` before OnFired needs it.
    if (Character* launched = character.Get()) {
        DoSpring();
        OnFired(launched);
    }
}

void SpringboardPlatform::DoSpring() {
    Character* c = character.Get();
    // Only a default air movement of type AirMovement can carry out the jump. With another kind
    // the character isn't thrown, but the board still springs and resets.
    if (auto* air = c ? dynamic_cast<AirMovement*>(c->DefaultAirMovement()) : nullptr)
        air->DoOverridenJump(jumpHasBeenPressed ? springPlusJumpHeight : springHeight, 1);
    // Freed before the reset delay, so the board can take a new landing while it still shows the
    // sprung picture.
    character.Reset();
    if (sprungSprite) ShowPicture(*this, sprungSprite);
    StartRoutine(ResetSpring());
}

Host::Routine SpringboardPlatform::ResetSpring() {
    float elapsed = 0;
    while (elapsed < resetDelay) {
        // Waiting comes first here, so the frame of the launch isn't counted towards resetDelay.
        co_await Host::NextFrame();
        elapsed += TimeManager::FrameTime();
    }
    DoReset();
}

void SpringboardPlatform::DoReset() {
    if (sprungSprite) ShowPicture(*this, originalSprite);
}

// ---- HorizontalSpringboardPlatform

void HorizontalSpringboardPlatform::Init() {
    Platform::Init();
    RememberPicture(*this, sprungSprite, originalSprite);
}

bool HorizontalSpringboardPlatform::CustomCollide(PlatformCollisionArgs& args) {
    auto* c = dynamic_cast<Character*>(args.Character());
    if (!c || !args.RaycastCollider()) return false;
    // A kick to the left has to meet the character's right side, and a kick to the right its left
    // side: with 25 only SIDE_LEFT rays count.
    const RaycastType facing = springVelocity < 0 ? RaycastType::SIDE_RIGHT : RaycastType::SIDE_LEFT;
    // A velocity of 0 has no side to push from, so such a board accepts nobody.
    if (springVelocity == 0 || args.RaycastCollider()->RaycastType() != facing) return false;
    if (c == character.Get()) return true;
    // Unlike the upward board, this one catches a character whatever its velocity.
    if (!character) {
        character = c;
        StartRoutine(DelaySpring());
        return true;
    }
    return false;
}

bool HorizontalSpringboardPlatform::SkipMovement(Character*, Movement* movement) {
    return AnyAir(movement);
}

Host::Routine HorizontalSpringboardPlatform::DelaySpring() {
    float elapsed = 0;
    while (elapsed < springDelay) {
        elapsed += TimeManager::FrameTime();
        co_await Host::NextFrame();
    }
    if (Character* launched = character.Get()) {
        DoSpring();
        OnFired(launched);
    }
}

void HorizontalSpringboardPlatform::DoSpring() {
    // Only x is set, and it replaces the old speed instead of adding to it.
    if (Character* c = character.Get()) c->SetVelocityX(springVelocity);
    character.Reset();
    if (sprungSprite) ShowPicture(*this, sprungSprite);
    StartRoutine(ResetSpring());
}

Host::Routine HorizontalSpringboardPlatform::ResetSpring() {
    float elapsed = 0;
    while (elapsed < resetDelay) {
        co_await Host::NextFrame();
        elapsed += TimeManager::FrameTime();
    }
    DoReset();
}

void HorizontalSpringboardPlatform::DoReset() {
    if (sprungSprite) ShowPicture(*this, originalSprite);
}

} // namespace Kinetra
