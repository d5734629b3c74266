/*
 * Runs two kinds of breakable egg that share an arm-then-land sequence. Catch accepts the hero's
 * touch, sends the egg upwards and sets IsAction; the next ground contact stops the body and calls
 * Release, which spawns the item named by ReleasedItem and destroys the egg. A visible egg can
 * also break in place through bullet hits. A hidden egg needs a trigger entry, counted in
 * addition, before Catch will pop it.
 */
#include "game/play/items/item_egg.hpp"

#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/hero/torvik_bullet.hpp"
#include "host/core/engine.hpp"
#include "host/physics/collision2d.hpp"
#include "host/core/registry.hpp"

namespace {

bool WithinWidth(float x, float centre, float width) { return x >= centre - width && x <= centre + width; }

// Level geometry carries no tag.
bool IsGround(const Host::Collision2D& collision) {
    const Host::GameObject* other = collision.GameObject();
    return other && other->CompareTag(Tags::Untagged);
}

void Stop(Host::Rigidbody2D* body) {
    if (body) body->Velocity({0, 0});
}

// Spawns first because the item takes the egg's position; a null name destroys the egg with
// nothing released.
void ReleaseAndDestroy(Host::GameObject& egg, const char* item) {
    if (item) Pelmora::PoolUtils::Spawn(std::string_view(item), egg.Transform().Position());
    egg.GetEngine().Destroy(egg);
}

} // namespace

// The names are what Spawn looks up, so their spelling counts and can differ from the enumerator:
// SkateBoard gives Skateboard, BonusPot gives OtherBonusPot.
const char* ReleasedItem(EggVisibleType type) {
    switch (type) {
    case EggVisibleType::StoneAx: return "StoneAx";
    case EggVisibleType::SkateBoard: return "Skateboard";
    case EggVisibleType::Milk: return "Milk";
    case EggVisibleType::Flower: return "Flower";
    case EggVisibleType::LumifaeFairy: return "LumifaeFairy";
    case EggVisibleType::EggPlant: return "EggPlant";
    case EggVisibleType::ControlPad: return "OtherControlPad";
    case EggVisibleType::BonusPot: return "OtherBonusPot";
    }
    // Reached by a number outside the enum, such as 8.
    return nullptr;
}

const char* ReleasedItem(EggHiddenType type) {
    switch (type) {
    case EggHiddenType::FireBall: return "HiddenFireBall";
    case EggHiddenType::Milk: return "HiddenMilk";
    case EggHiddenType::Key: return "HiddenKey";
    case EggHiddenType::RubyRing: return "HiddenRubyRing";
    case EggHiddenType::ExtraLifeDoll: return "HiddenExtraLifeDoll";
    case EggHiddenType::HoneyBee: return "HiddenHoneyBee";
    }
    return nullptr;
}

// ---------------------------------------------------------------- visible egg

void ItemEgg::Catch(Host::GameObject& by) {
    if (IsAction || GameObject().IsDestroying()) return;
    if (Torvik* hero = by.GetComponent<Torvik>()) {
        IsAction = true;
        const float h = hero->Transform().Position().x;
        const float e = Transform().Position().x;
        // The egg flies away from the hero. With the egg at x 10 and width 0.5, a hero at 9.2 is
        // left of 9.5 and sends it right at 3, one at 10.8 sends it left, and one from 9.5 to 10.5
        // sends it straight up.
        const float vx = h < e - widthEgg ? kKickX : h > e + widthEgg ? -kKickX : 0;
        if (Host::Rigidbody2D* body = rigid.Get()) body->Velocity({vx, kKickY});
    } else if (by.GetComponent<TorvikBulletStone>() || by.GetComponent<TorvikBulletFireBall>()) {
        // The first hit only raises the count to 1; the second reaches 2 and releases the item
        // without a landing. Hits on an egg already kicked are not counted, as IsAction returns
        // earlier.
        if (++numberCrash >= kCrashHits) Release();
    }
}

void ItemEgg::OnCollisionEnter2D(const Host::Collision2D& collision) {
    if (!IsGround(collision) || GameObject().IsDestroying()) return;
    Stop(rigid.Get());
    // An egg that settles on the ground before being kicked stays whole.
    if (IsAction) Release();
}

void ItemEgg::Release() { ReleaseAndDestroy(GameObject(), ReleasedItem(eggType)); }

// ---------------------------------------------------------------- hidden egg

void ItemHiddenEgg::OnTriggerEnter2D(Host::Collider2D& other) {
    if (other.GameObject().CompareTag(Tags::Player)) ++addition;
}

void ItemHiddenEgg::OnTriggerExit2D(Host::Collider2D& other) {
    if (!other.GameObject().CompareTag(Tags::Player)) return;
    // Leaving sideways forgets the entry; leaving downwards (a jump) keeps it.
    if (!WithinWidth(other.Transform().Position().x, Transform().Position().x, widthEgg)) addition = 0;
}

void ItemHiddenEgg::Catch(Host::GameObject& by) {
    if (IsAction || GameObject().IsDestroying()) return;
    Torvik* hero = by.GetComponent<Torvik>();
    // Bullets cannot pop a hidden egg, and neither can a hero whose entry was never counted or was
    // forgotten on leaving sideways.
    if (!hero || addition <= 0) return;
    // Only the horizontal distance is compared, edges included: with width 0.5 an egg at x 4
    // accepts a hero from 3.5 to 4.5.
    if (!WithinWidth(hero->Transform().Position().x, Transform().Position().x, widthEgg)) return;
    if (Host::Rigidbody2D* body = rigid.Get()) {
        // Levels hang hidden eggs without gravity; once popped the egg falls like any other.
        if (body->GravityScale() == 0) body->GravityScale(1);
        body->Velocity({0, kPopY});
    }
    if (Host::SpriteRenderer* sprite = GSprite.Get()) sprite->Enabled(true);
    addition = 0;
    IsAction = true;
}

void ItemHiddenEgg::OnCollisionEnter2D(const Host::Collision2D& collision) {
    if (!IsGround(collision) || GameObject().IsDestroying()) return;
    Stop(rigid.Get());
    if (IsAction) Release();
}

void ItemHiddenEgg::Release() { ReleaseAndDestroy(GameObject(), ReleasedItem(eggType)); }

HOST_REGISTER(ItemEgg, "ItemEgg", HOST_FIELD(widthEgg), HOST_FIELD(eggType), HOST_FIELD(IsAction),
              HOST_FIELD(numberCrash));
HOST_REGISTER(ItemHiddenEgg, "ItemHiddenEgg", HOST_FIELD(widthEgg), HOST_FIELD(eggType), HOST_FIELD(IsAction),
              HOST_FIELD(addition));
