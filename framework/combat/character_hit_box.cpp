/*
 * Carries a collider contact to the receiver's Damage and reports it to the owning character. Init
 * finds the owner and collider and fills the damage record; Enable then opens the collider, at
 * once or for a timed window run by a coroutine. Each trigger contact goes to DoHit, which filters
 * it, sends the record and remembers the hit. The single-hit box remembers one flag, the multi-hit
 * box a list of mobs, and both are cleared on enabling.
 */
#include "framework/combat/character_hit_box.hpp"

#include "framework/core/character.hpp"
#include "framework/core/mob.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(CharacterHitBox, "Kinetra::CharacterHitBox");
HOST_REGISTER(CharacterHitBoxWithMultiHit, "Kinetra::CharacterHitBoxWithMultiHit",
              HOST_BASE(CharacterHitBox));

namespace {
// Room for the mobs one swing of a multi-hit box meets, so a swing does not allocate.
constexpr size_t kHitMobsCapacity = 8;
} // namespace

// The owner may be a mob that is not a Character; the cast then gives null and TellOwner stays
// silent.
Kinetra::Character* CharacterHitBox::Character() const {
    return dynamic_cast<Kinetra::Character*>(character.Get());
}

void CharacterHitBox::Init(const DamageInfo& info) {
    character.Reset(GetComponentInParent<IMob>(true));
    myCollider.Reset(GetComponent<Host::Collider2D>());
    if (!myCollider) Host::Log::Error("A CharacterHitBox must be on the same GameObject as a Collider2D");
    // Direction is left empty because Send works it out for each contact.
    damageInfo = DamageInfo(info.Amount(), info.DamageType(), {}, character.Get());
}

void CharacterHitBox::UpdateDamageInfo(int amount, Kinetra::DamageType type) {
    // Goes through Record() so that a subclass sharing a record with its sender updates that one.
    Record().Amount(amount);
    Record().DamageType(type);
}

void CharacterHitBox::SwitchCollider(bool on) {
    if (myCollider) myCollider->Enabled(on);
}

void CharacterHitBox::Enable() {
    hasHitCharacter = false;
    SwitchCollider(true);
}

void CharacterHitBox::Enable(float enableTime, float disableTime) {
    SwitchCollider(false);
    // An earlier window must end first: two running routines would both advance hitTimer and
    // switch the same collider.
    StopAllRoutines();
    StartRoutine(DoEnable(enableTime, disableTime));
}

void CharacterHitBox::ForceStop() {
    StopAllRoutines();
    SwitchCollider(false);
    hitTimer = 0;
}

// The timer is not reset between the loops. With 0.25 s frames, 0.5 and 1.0 switch the collider on
// after two frames and off two frames later. If disableTime is not above enableTime, it goes off
// again without a frame between.
Host::Routine CharacterHitBox::DoEnable(float enableTime, float disableTime) {
    hasHitCharacter = false;
    hitTimer = 0;
    // Both times count from the start, the frame of the call being the first.
    while (hitTimer < enableTime) {
        hitTimer += TimeManager::FrameTime();
        co_await Host::NextFrame();
    }
    SwitchCollider(true);
    while (hitTimer < disableTime) {
        hitTimer += TimeManager::FrameTime();
        co_await Host::NextFrame();
    }
    SwitchCollider(false);
}

IHurtable* CharacterHitBox::HurtableOn(const Host::Collider2D& other) {
    return other.GameObject().GetComponent<IHurtable>();
}

void CharacterHitBox::Send(IHurtable& hurtable, const Host::Collider2D& other) {
    const Host::Vector3 self = Transform().Position(), victim = other.Transform().Position();
    DamageInfo& record = Record();
    // Subtracting the victim's position makes this point towards the hitter: a box at x 2 and a
    // victim at x 5 give -3.
    record.Direction({self.x - victim.x, self.y - victim.y});
    record.DamageCauser = character;
    hurtable.Damage(record);
}

void CharacterHitBox::TellOwner(IMob* mob) {
    if (Kinetra::Character* owner = Character()) owner->HitEnemy(mob, Record());
}

bool CharacterHitBox::DoHit(Host::Collider2D& other) {
    IHurtable* hurtable = HurtableOn(other);
    if (!character) Host::Log::Warning("Tried to DoHit() but no character has been set");
    if (!hurtable || hasHitCharacter) return false;
    IMob* mob = hurtable->Mob();
    // The owner's own hurt box can touch this collider, so it is refused without using up the hit.
    if (mob == character.Get()) return false;
    Send(*hurtable, other);
    TellOwner(mob);
    hasHitCharacter = true;
    return true;
}

// ---------------------------------------------------------------- multi-hit

bool CharacterHitBoxWithMultiHit::HasHitMob(const IMob* mob) const {
    for (const Host::Ref<IMob>& m : hitMobs)
        if (m.Get() == mob) return true;
    return false;
}

void CharacterHitBoxWithMultiHit::Init(const DamageInfo& info) {
    CharacterHitBox::Init(info);
    hitMobs.clear();
    hitMobs.reserve(kHitMobsCapacity);
}

void CharacterHitBoxWithMultiHit::Enable() {
    hasHitCharacter = false;
    hitMobs.clear();
    SwitchCollider(true);
}

void CharacterHitBoxWithMultiHit::Enable(float enableTime, float disableTime) {
    SwitchCollider(false);
    // DoEnable resets only the flag and timer, so the list must be emptied here, or mobs from the
    // last swing would be immune to this one.
    hitMobs.clear();
    StopAllRoutines();
    StartRoutine(DoEnable(enableTime, disableTime));
}

bool CharacterHitBoxWithMultiHit::DoHit(Host::Collider2D& other) {
    IHurtable* hurtable = HurtableOn(other);
    if (!character) Host::Log::Warning("Tried to DoHit() but no character has been set");
    if (!hurtable) return false;
    IMob* mob = hurtable->Mob();
    if (HasHitMob(mob) || mob == character.Get()) return false;
    Send(*hurtable, other);
    // Here the flag only answers HasHit; the list is what blocks repeats, so a mob with several
    // hurt boxes is hit once.
    hasHitCharacter = true;
    hitMobs.emplace_back(mob);
    TellOwner(mob);
    return true;
}

} // namespace Kinetra
