#include "framework/combat/character_health.hpp"

#include <algorithm>

#include "framework/core/character.hpp"
#include "host/core/registry.hpp"
#include "host/records/xml_records.hpp"

namespace Kinetra {

HOST_REGISTER(CharacterHealth, "Kinetra::CharacterHealth", HOST_BASE(Persistable), HOST_FIELD(startingHealth),
              HOST_FIELD(maxHealth), HOST_FIELD(startingLives), HOST_FIELD(maxLives));

using LivesRecord = std::array<int, 2>;

Kinetra::Character* CharacterHealth::Character() const {
    if (!character) character.Reset(GetComponent<Kinetra::Character>());
    return character.Get();
}

void CharacterHealth::Init() {
    if (!loaded_) ResetSaveData();
    dying = false;
    Persistable::Init();
    OnLoaded();
}

void CharacterHealth::CurrentLives(int value) {
    if (value == lives) return;
    const int old = lives;
    lives = std::min(value, maxLives);
    if (lives <= 0) {
        Kill();
        return;
    }
    if (GainLives.HasHandlers()) GainLives.Raise(this, HealedEventArgs(lives - old));
}

void CharacterHealth::Heal(int amount) {
    health = std::min(health + amount, maxHealth);
    if (Healed.HasHandlers()) Healed.Raise(this, HealedEventArgs(amount));
}

void CharacterHealth::Kill() { Kill(DamageInfo(0, DamageType::NONE, {})); }

void CharacterHealth::Kill(const DamageInfo& info) {
    health = 0;
    DoDeath(info);
}

void CharacterHealth::DoDeath(const DamageInfo& info) {
    lives -= 1;
    damageEventArgs.UpdateDamageInfoEventArgs(info);
    if (Died.HasHandlers()) Died.Raise(this, damageEventArgs);
    dying = true;
    if (Kinetra::Character* c = Character()) c->Kill(info);
    if (lives <= 0) DoGameOver(info);
}

void CharacterHealth::DoGameOver(const DamageInfo& info) {
    damageEventArgs.UpdateDamageInfoEventArgs(info);
    if (GameOver.HasHandlers()) GameOver.Raise(this, damageEventArgs);
}

Host::RecordResult<std::string> CharacterHealth::SaveData() {
    return Host::XmlRecords::Write(LivesRecord{CurrentLives(), CurrentHealth()});
}

std::string CharacterHealth::SavedObjectType() const { return Host::detail::ItemName<LivesRecord>(); }

std::string CharacterHealth::ApplySaveData(std::string_view text) {
    auto record = Host::XmlRecords::Read<LivesRecord>(text);
    if (!record) return record.error;
    lives = std::min((*record.value)[0], maxLives);
    health = std::min((*record.value)[1], maxHealth);
    loaded_ = true;
    OnLoaded();
    return {};
}

void CharacterHealth::ResetSaveData() {
    lives = std::min(startingLives, maxLives);
    health = std::min(startingHealth, maxHealth);
}

} // namespace Kinetra
