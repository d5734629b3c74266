/*
 * Platforms that answer a stomp, a headbutt or damage. The contact ones filter by ray type in
 * their collide method, act, and return false whatever happened. Longer reactions run as routines
 * over several frames, with a flag set at the start so that a second contact cannot start the same
 * reaction again. Damage colliders are switched on only for part of such a routine, and events go
 * out before the object is removed.
 */
#include "framework/world/head_contact_platforms.hpp"

#include <cmath>

#include "framework/combat/enemy.hpp"
#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/items/item.hpp"
#include "framework/items/item_manager.hpp"
#include "framework/items/random_item_spawner.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/physics2d.hpp"
#include "host/render/sprite_renderer.hpp"

namespace Kinetra {

HOST_REGISTER(StompOnHead, "Kinetra::StompOnHead", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(characterBobble));
HOST_REGISTER(DestroyOnHeadbutt, "Kinetra::DestroyOnHeadbutt", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(destroyDelay), HOST_FIELD(visibleComponent), HOST_FIELD(destroy),
              HOST_FIELD(damageCollider));
HOST_REGISTER(SpawnOnHeadbutt, "Kinetra::SpawnOnHeadbutt", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(damageCollider), HOST_FIELD(itemToAdd), HOST_FIELD(randomItemSpawner),
              HOST_FIELD(numberToSpawn), HOST_FIELD(spawningStoppedSprite), HOST_FIELD(nudgeAmount));
HOST_REGISTER(DestructiblePlatform, "Kinetra::DestructiblePlatform", HOST_BASE(Platform), HOST_ORDER(-400),
              HOST_FIELD(health), HOST_FIELD(destroyDelay), HOST_FIELD(sendDamageOnDestroy));

namespace {

// A contact without a ray counts as NONE, so callers can compare the type without a null check of
// their own.
RaycastType TypeOf(const PlatformCollisionArgs& args) {
    return args.RaycastCollider() ? args.RaycastCollider()->RaycastType() : RaycastType::NONE;
}

void SwitchCollider(Host::Collider2D* c, bool on) {
    if (c) c->Enabled(on);
}

} // namespace

// ---- StompOnHead

void StompOnHead::Init() {
    Platform::Init();
    damageInfo = DamageInfo(1, DamageType::HEAD_STOMP, {0, 0});
    Host::Transform* parent = Transform().Parent();
    // Only the direct parent is searched, then the head's own object; an enemy higher up is not
    // found.
    enemy = parent ? parent->GameObject().GetComponent<Enemy>() : nullptr;
    if (!enemy) enemy = GetComponent<Enemy>();
    if (!enemy)
        Host::Log::Warning("Unable to find the Enemy that this StompOnHead is attached to. Make sure your "
                           "StompOnHead is a direct "
                           "child of the enemy.");
}

bool StompOnHead::Collide(PlatformCollisionArgs& args) {
    IMob* mob = args.Character();
    if (!mob || TypeOf(args) != RaycastType::FOOT) return false;
    // The bounce comes before the enemy lookup, so a head without an enemy still bounces the mob.
    mob->SetVelocityY(characterBobble);
    // The same DamageInfo serves every stomp, so the causer has to be set again before each hit.
    damageInfo.DamageCauser = mob;
    if (Enemy* e = enemy.Get()) {
        e->Damage(damageInfo);
        // Health is read after the hit, so a fatal stomp switches the head off within this same
        // call.
        if (e->health <= 0) {
            SwitchCollider(GetComponent<Host::Collider2D>(), false);
            Enabled(false);
        }
    }
    return false;
}

// ---- DestroyOnHeadbutt

void DestroyOnHeadbutt::Init() {
    Platform::Init();
    damageEventArgs = DamageInfoEventArgs();
}

bool DestroyOnHeadbutt::CustomCollide(PlatformCollisionArgs& args) {
    if (auto* c = dynamic_cast<Character*>(args.Character()); c && TypeOf(args) == RaycastType::HEAD)
        DoHeadbutt(c);
    return false;
}

// One args object is refilled for each event, and that work is skipped when nobody listens.
void DestroyOnHeadbutt::OnDestroyed(const DamageInfo& info) {
    if (!Destroyed.HasHandlers()) return;
    damageEventArgs.UpdateDamageInfoEventArgs(info);
    Destroyed.Raise(this, damageEventArgs);
}

void DestroyOnHeadbutt::DoHeadbutt(Character* character) {
    if (!isbeingDestroyed) StartRoutine(DoNudge(character));
}

Host::Routine DestroyOnHeadbutt::DoNudge(Character* character) {
    // Set before the first wait, so further headbutts during the delay are turned away by
    // DoHeadbutt.
    isbeingDestroyed = true;
    if (Host::GameObject* v = visibleComponent.Get()) v->SetActive(false);
    SwitchCollider(GetComponent<Host::Collider2D>(), false);
    SwitchCollider(damageCollider.Get(), true);
    // Listeners hear of the break at once, before destroyDelay has run; the info carries no
    // damage, an upward direction and the character as the causer.
    OnDestroyed(DamageInfo(0, DamageType::PHYSICAL, {0, 1}, character));
    // A delay shorter than DamageTime would remove the block before its damage collider had its
    // full time. With 0.1 the delay becomes 0.3, so the collider goes off once 0.15 has passed and
    // the block goes at 0.3. Without a damage collider the short delay stands.
    if (destroyDelay < DamageTime && damageCollider) destroyDelay = 0.3f;
    float elapsed = 0;
    while (elapsed < destroyDelay) {
        co_await Host::NextFrame();
        elapsed += TimeManager::FrameTime();
        // Tested once a frame: with frames of 0.1 the collider goes off at 0.2, the first step at
        // or past 0.15.
        if (elapsed >= DamageTime && damageCollider && damageCollider->Enabled())
            damageCollider->Enabled(false);
    }
    if (destroy)
        GameObject().GetEngine().Destroy(GameObject());
    else
        GameObject().SetActive(false);
}

// ---- SpawnOnHeadbutt

void SpawnOnHeadbutt::Init() {
    Platform::Init();
    initialPosition = Transform().Position();
    // The speed that lifts the block by nudgeAmount; without downward gravity there is none.
    const float g = Host::Physics2D::Gravity().y;
    // With gravity -10 and nudgeAmount 0.2 this is the square root of 4, a starting speed of 2.
    initialVelocity = g < 0 && nudgeAmount > 0 ? std::sqrt(-2 * g * nudgeAmount) : 0.0f;
    spawnsRemaining = numberToSpawn;
    // The spawner's own count is overwritten, so both run out together.
    if (RandomItemSpawner* s = randomItemSpawner.Get()) s->numberToSpawn = numberToSpawn;
}

bool SpawnOnHeadbutt::CustomCollide(PlatformCollisionArgs& args) {
    if (auto* c = dynamic_cast<Character*>(args.Character()); c && TypeOf(args) == RaycastType::HEAD)
        DoHeadbutt(c);
    return false;
}

void SpawnOnHeadbutt::DoHeadbutt(Character* character) {
    if (!isInNudge) StartRoutine(DoNudge(character));
}

Host::Routine SpawnOnHeadbutt::DoNudge(Character* character) {
    isInNudge = true;
    // Counted down before the checks below, which is why they accept zero. With numberToSpawn 1
    // the first hit reaches 0, changes the sprite and still gives the item; the second reaches -1
    // and gives nothing.
    --spawnsRemaining;
    if (spawnsRemaining == 0) ShowStopSpawningSprite();
    if (Item* item = itemToAdd.Get(); item && spawnsRemaining >= 0) {
        auto* manager = character->GetComponent<ItemManager>();
        if (!manager) manager = character->GetComponentInChildren<ItemManager>();
        if (manager)
            manager->CollectItem(*item);
        else
            Host::Log::Warning("Tried to add an item but the item manager was not found");
    }
    if (RandomItemSpawner* s = randomItemSpawner.Get(); s && spawnsRemaining >= 0) {
        // A spawner that reports failure ends the supply early: the count drops to 0, so the next
        // hit makes it negative and item and spawner are both skipped.
        if (!s->Spawn()) {
            spawnsRemaining = 0;
            ShowStopSpawningSprite();
        }
    }
    OnFired(character);
    SwitchCollider(damageCollider.Get(), true);
    if (nudgeAmount > 0) {
        velocity = initialVelocity;
        // Runs through the rise and the fall, ending once the block no longer moves up and is back
        // at or below its starting height. Gravity is read again each frame, so the motion also
        // ends if it stops pointing down.
        while (Host::Physics2D::Gravity().y < 0 &&
               (velocity > 0 || Transform().Position().y > initialPosition.y)) {
            co_await Host::NextFrame();
            const float dt = TimeManager::FrameTime();
            Transform().Translate({0, velocity * dt, 0}, Host::Space::World);
            velocity += Host::Physics2D::Gravity().y * dt;
        }
    } else {
        // Keeps the damage collider on until the next frame; without the wait it would go on and
        // off in one call.
        co_await Host::NextFrame();
    }
    SwitchCollider(damageCollider.Get(), false);
    isInNudge = false;
}

void SpawnOnHeadbutt::ShowStopSpawningSprite() {
    // Acts only at exactly zero, so hits after the last spawn leave the sprite alone.
    if (spawnsRemaining != 0 || !spawningStoppedSprite) return;
    if (auto* r = GetComponentInChildren<Host::SpriteRenderer>())
        r->sprite = spawningStoppedSprite;
    else
        Host::Log::Warning("Couldn't set the spawning stopped sprite as no sprite renderer was found");
}

// ---- DestructiblePlatform

void DestructiblePlatform::Init() {
    Platform::Init();
    damageEventArgs = DamageInfoEventArgs();
}

void DestructiblePlatform::OnDamaged(const DamageInfo& info) {
    if (!Damaged.HasHandlers()) return;
    damageEventArgs.UpdateDamageInfoEventArgs(info);
    Damaged.Raise(this, damageEventArgs);
}

void DestructiblePlatform::OnDestroyed(const DamageInfo& info) {
    if (!Destroyed.HasHandlers()) return;
    damageEventArgs.UpdateDamageInfoEventArgs(info);
    Destroyed.Raise(this, damageEventArgs);
}

void DestructiblePlatform::Damage(const DamageInfo& info) {
    if (destroyed_) return; // broken already: later hits (even in the same frame) do nothing
    // Health 3 hit twice for 2 goes to 1, which raises Damaged, then to -1, which breaks the
    // platform.
    health -= info.Amount();
    if (health <= 0)
        DoDestroy(info);
    else
        DoDamage(info);
}

void DestructiblePlatform::DoDamage(const DamageInfo& info) {
    OnDamaged(info);
}

void DestructiblePlatform::DoDestroy(const DamageInfo& info) {
    // Set before any event is raised, so a handler that calls Damage again returns at once instead
    // of breaking the platform twice.
    destroyed_ = true;
    SwitchCollider(GetComponent<Host::Collider2D>(), false);
    // The fatal hit raises Damaged only with this setting, and then ahead of Destroyed.
    if (sendDamageOnDestroy) OnDamaged(info);
    OnDestroyed(info);
    StartRoutine(DestroyAfterDelay(info));
}

// Takes the info by value because the routine outlives the call that started it, and a reference
// could dangle by the time it resumes.
Host::Routine DestructiblePlatform::DestroyAfterDelay(DamageInfo) {
    co_await Host::Seconds(destroyDelay);
    GameObject().GetEngine().Destroy(GameObject());
}

} // namespace Kinetra
