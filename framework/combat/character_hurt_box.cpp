/*
 * Forwards hits from a hurt box to the CharacterHealth it belongs to, and answers who owns it
 * through that same health.
 */
#include "framework/combat/character_hurt_box.hpp"

#include "framework/combat/character_health.hpp"
#include "framework/core/character.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(CharacterHurtBox, "Kinetra::CharacterHurtBox", HOST_FIELD(health));

void CharacterHurtBox::OnStart() {
    // A health assigned beforehand is kept; the search only fills an empty reference.
    if (!health) health.Reset(GetComponentInParent<CharacterHealth>(true));
    if (!health) Host::Log::Error("Unable to find CharacterHealth for CharacterHurtBox");
}

Kinetra::Character* CharacterHurtBox::Character() const {
    return health ? health->Character() : nullptr;
}

// Hit boxes compare this with their owner to avoid hitting themselves.
IMob* CharacterHurtBox::Mob() const {
    return Character();
}

bool CharacterHurtBox::IsInvulnerable() const {
    return health && health->IsInvulnerable();
}

void CharacterHurtBox::Damage(int amount) {
    if (Enabled() && health) health->Damage(amount);
}

void CharacterHurtBox::Damage(const DamageInfo& info) {
    if (!Enabled() || !health) return;
    // Kill ignores invulnerability, which Damage would respect. The record is not passed on, so
    // Died reports amount 0 and kind NONE.
    if (info.DamageType() == DamageType::AUTO_KILL)
        health->Kill();
    else
        health->Damage(info);
}

} // namespace Kinetra
