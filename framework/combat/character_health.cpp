/*
 * Turns hits, kills and life changes into events, calls on the character and configured actions.
 * Both Damage overloads subtract health and pass a fatal hit through Die to DoDeath, which Kill
 * reaches directly. DoDeath takes the life, then starts the death actions and, with no lives left,
 * DoGameOver. The dying flag and the invulnerability timer are shared by these paths: they make
 * Damage ignore hits until a respawn action or the frame updates clear them. Init must run before
 * the character is known, so Character() triggers it on demand.
 */
#include "framework/combat/character_health.hpp"

#include <algorithm>
#include <limits>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/level/level_manager.hpp"
#include "framework/level/score_manager.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/records/xml_records.hpp"

namespace Kinetra {

HOST_STRUCT(DamageImmunity, HOST_FIELD(damageType), HOST_FIELD(immunity));
HOST_STRUCT(DeathAction, HOST_FIELD(actionType), HOST_FIELD(delay), HOST_FIELD(supportingData),
            HOST_FIELD(supportingObject));
HOST_REGISTER(CharacterHealth, "Kinetra::CharacterHealth", HOST_BASE(Persistable), HOST_FIELD(startingHealth),
              HOST_FIELD(maxHealth), HOST_FIELD(startingLives), HOST_FIELD(maxLives),
              HOST_FIELD(invulnerableTime), HOST_FIELD(damageImmunity), HOST_FIELD(deathActions),
              HOST_FIELD(gameOverActions), HOST_FIELD(skipDamageAnimationOnDeath),
              HOST_FIELD(skipDeathActionsOnGameOver), HOST_FIELD(sendEventsOnZeroDamage),
              HOST_FIELD(saveHealthBetweenLevels));

using LivesRecord = std::array<int, 2>;

namespace {

// The root element of a stored XML text, with the number of its items: what a record that is
// not ours is reported as.
std::string DescribeRecord(std::string_view text) {
    // Skips declarations and comments before the root: in "<?xml ?><Foo/>" the first '<' is passed
    // over and the name found is Foo. The size test keeps text[at + 1] inside the view when '<' is
    // the last character.
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos && at + 1 < text.size() &&
           (text[at + 1] == '?' || text[at + 1] == '!'))
        ++at;
    if (at == std::string_view::npos || at + 1 >= text.size()) return "text";
    const size_t end = text.find_first_of(" \t\r\n/>", at + 1);
    const std::string root(
        text.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1));
    if (auto items = Host::XmlRecords::Read<std::vector<int>>(text))
        return root + " of " + std::to_string(items.value->size());
    return root;
}

} // namespace

// ---------------------------------------------------------------- start-up and the record

Kinetra::Character* CharacterHealth::Character() const {
    // Another component may ask before OnStart has run, so the first query initialises. While Init
    // itself runs, the query returns whatever the reference holds at that point.
    if (!initialised_ && !initialising_) const_cast<CharacterHealth*>(this)->Init();
    return character.Get();
}

void CharacterHealth::Init() {
    initialising_ = true;
    // Only an unset value is filled in, so health or lives assigned before Init survive it.
    if (health == 0) health = startingHealth;
    if (lives <= 0) lives = startingLives;
    OnLoaded();
    dying = false;
    character.Reset(GetComponent<Kinetra::Character>());
    if (!character)
        Host::Log::Error("The CharacterHealth is expected to be on the same GameObject as the Character");
    if (!initialised_) Persistable::Init(); // subscribes once
    initialised_ = true;
    initialising_ = false;
    damageEventArgs = DamageInfoEventArgs();
}

Host::RecordResult<std::string> CharacterHealth::SaveData() {
    // Lives come first and health second; ApplySaveData reads them back by these positions.
    return Host::XmlRecords::Write(LivesRecord{CurrentLives(), CurrentHealth()});
}

std::string CharacterHealth::SavedObjectType() const {
    return Host::detail::ItemName<LivesRecord>();
}

std::string CharacterHealth::ApplySaveData(std::string_view text) {
    // Read as a vector rather than a LivesRecord, so that a list of the wrong length can be
    // detected and reported. Nothing is assigned before this check, so a refused record leaves
    // health and lives as they were. The returned text is empty on success.
    auto record = Host::XmlRecords::Read<std::vector<int>>(text);
    if (!record || record.value->size() != 2) {
        std::string error = "Tried to apply unexpected data: " + DescribeRecord(text);
        Host::Log::Error(error);
        return error;
    }
    lives = (*record.value)[0];
    // Health is always written to the record but taken from it only with this flag; otherwise the
    // current health stays.
    if (saveHealthBetweenLevels) health = (*record.value)[1];
    OnLoaded();
    return {};
}

void CharacterHealth::ResetSaveData() {
    lives = startingLives;
    if (saveHealthBetweenLevels) health = startingHealth;
}

void CharacterHealth::OnStart() {
    if (!initialised_) Init();
}

void CharacterHealth::OnUpdate() {
    // The last step may take the timer slightly below zero, which still counts as vulnerable
    // because IsInvulnerable tests for above zero.
    if (invulnerableTimer > 0) invulnerableTimer -= TimeManager::FrameTime();
}

// ---------------------------------------------------------------- events

void CharacterHealth::OnHealed(int amount) {
    if (Healed.HasHandlers()) Healed.Raise(this, HealedEventArgs(amount));
}

// OnDamaged, OnDied and OnGameOver raise the same damageEventArgs object. It has to be refilled
// just before each raise, or handlers would read the previous hit.
void CharacterHealth::OnDamaged(const DamageInfo& info) {
    if (!Damaged.HasHandlers()) return;
    damageEventArgs.UpdateDamageInfoEventArgs(info);
    Damaged.Raise(this, damageEventArgs);
}

void CharacterHealth::OnDied(const DamageInfo& info) {
    if (!Died.HasHandlers()) return;
    damageEventArgs.UpdateDamageInfoEventArgs(info);
    Died.Raise(this, damageEventArgs);
}

void CharacterHealth::OnGameOver(const DamageInfo& info) {
    if (!GameOver.HasHandlers()) return;
    damageEventArgs.UpdateDamageInfoEventArgs(info);
    GameOver.Raise(this, damageEventArgs);
}

void CharacterHealth::OnGainLives(int change) {
    if (GainLives.HasHandlers()) GainLives.Raise(this, HealedEventArgs(change));
}

void CharacterHealth::OnMaxValuesUpdated() {
    if (MaxValuesUpdated.HasHandlers()) MaxValuesUpdated.Raise(this, HealedEventArgs(0));
}

// ---------------------------------------------------------------- values

void CharacterHealth::CurrentHealth(int value) {
    // Zero is refused because storing it here would leave a character without health whose death
    // never ran: no life taken, no Died event, no actions.
    if (value <= 0) {
        Host::Log::Error(
            "Cannot set character health to zero or less. Use Kill() if that is what you are trying to do.");
        return;
    }
    health = std::min(value, maxHealth);
}

// Lowering the maximum pulls health down with it (health 8, new maximum 6: health 6); raising it
// does not heal. The clamp comes before the event so that handlers read matching values.
void CharacterHealth::MaxHealth(int value) {
    maxHealth = value;
    if (maxHealth < health) health = maxHealth;
    OnMaxValuesUpdated();
}

void CharacterHealth::MaxLives(int value) {
    maxLives = value;
    if (maxLives < lives) lives = maxLives;
    OnMaxValuesUpdated();
}

float CharacterHealth::CurrentHealthAsPercentage() const {
    // A fraction, not a number out of 100: 3 of 4 gives 0.75. The casts avoid integer division,
    // which would give 0 here.
    return maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
}

void CharacterHealth::CurrentLives(int value) {
    if (value == lives) return;
    const int old = lives;
    // The event carries the change after clamping: with 1 life and a maximum of 3, asking for 5
    // stores 3 and reports 2. A drop that leaves lives reports a negative change.
    lives = std::min(value, maxLives);
    if (lives <= 0) {
        Kill();
        return;
    }
    OnGainLives(lives - old);
}

void CharacterHealth::Heal(int amount) {
    // The event carries the amount asked for, not the amount gained: 5 on 8 of 10 health stores 10
    // and reports 5.
    health = std::min(health + amount, maxHealth);
    OnHealed(amount);
}

void CharacterHealth::SetInvulnerable() {
    // At this size a float cannot register the subtraction of a frame time, so OnUpdate never
    // counts it down.
    invulnerableTimer = std::numeric_limits<float>::max();
}

// ---------------------------------------------------------------- damage and death

void CharacterHealth::Damage(const DamageInfo& info) {
    if (dying || IsInvulnerable()) return;
    int amount = info.Amount();
    // The first entry of the matching kind decides and later ones are ignored. Adding 0.5 before
    // the cast rounds to the nearest whole number: 5 damage at immunity 0.5 gives 2.5 + 0.5 = 3.
    // Handlers and the character still receive info with its unreduced amount.
    for (const DamageImmunity& immunity : damageImmunity) {
        if (immunity.damageType != info.DamageType()) continue;
        amount = static_cast<int>((1.0f - immunity.immunity) * static_cast<float>(info.Amount()) + 0.5f);
        break;
    }
    // A hit reduced to nothing ends here without an event or a new invulnerable period. With
    // sendEventsOnZeroDamage it goes on and has both.
    if (amount == 0 && !sendEventsOnZeroDamage) return;
    health -= amount;
    OnDamaged(info);
    if (health <= 0) {
        Die(info);
        return;
    }
    if (Kinetra::Character* c = Character()) c->Damage(info);
    invulnerableTimer = invulnerableTime;
}

void CharacterHealth::Damage(int amount) {
    if (dying || IsInvulnerable()) return;
    health -= amount;
    // The plain amount has kind NONE, no direction and this character as its causer. The immunity
    // list is not consulted.
    const DamageInfo info(amount, DamageType::NONE, {}, Character());
    OnDamaged(info);
    if (health <= 0) {
        Die(info);
        return;
    }
    invulnerableTimer = invulnerableTime;
    if (Kinetra::Character* c = Character()) c->Damage(info);
}

// The character is shown the hit before DoDeath calls its Kill, unless the damage animation is to
// be skipped.
void CharacterHealth::Die(const DamageInfo& info) {
    if (!skipDamageAnimationOnDeath)
        if (Kinetra::Character* c = Character()) c->Damage(info);
    DoDeath(info);
}

void CharacterHealth::Kill() {
    Kill(DamageInfo(0, DamageType::NONE, {}));
}

void CharacterHealth::Kill(const DamageInfo& info) {
    health = 0;
    DoDeath(info);
}

// The life is taken before Died is raised, so handlers read the remaining count. The dying flag
// must be set before the actions start: an immediate RESPAWN clears it, and setting it afterwards
// would leave the respawned character ignoring hits.
void CharacterHealth::DoDeath(const DamageInfo& info) {
    lives -= 1;
    OnDied(info);
    dying = true;
    if (Kinetra::Character* c = Character()) c->Kill(info);
    if (lives <= 0) {
        // Losing the last life runs both lists, death actions first, unless this flag leaves only
        // the game-over ones.
        if (!skipDeathActionsOnGameOver) StartActions(deathActions, info);
        DoGameOver(info);
        return;
    }
    StartActions(deathActions, info);
}

void CharacterHealth::DoGameOver(const DamageInfo& info) {
    // Handlers hear of the game over before any action can load a scene or destroy the character.
    OnGameOver(info);
    StartActions(gameOverActions, info);
}

void CharacterHealth::StartActions(const std::vector<DeathAction>& actions, const DamageInfo& info) {
    // An action may change the list it came from (a reset or a handler): walk by index.
    for (size_t i = 0; i < actions.size(); ++i)
        DoDeathAction(actions[i], info);
}

void CharacterHealth::DoDeathAction(const DeathAction& action, const DamageInfo& info) {
    (void)info;
    if (action.delay > 0)
        StartRoutine(DelayedDeathAction(action));
    else
        RunDeathAction(action);
}

// The action is taken by value so that the waiting coroutine owns its copy; a reference into the
// list could dangle if the list changed during the delay.
Host::Routine CharacterHealth::DelayedDeathAction(DeathAction action) {
    co_await Host::Seconds(action.delay);
    RunDeathAction(action);
}

void CharacterHealth::RunDeathAction(const DeathAction& action) {
    Host::Engine& engine = GameObject().GetEngine();
    // supportingData is read according to the case: a scene name, a message name or a score type.
    // A value outside the cases does nothing.
    switch (action.actionType) {
    case DeathActionType::RESPAWN:
        // Health and the dying flag are restored before the level manager is called, and even when
        // there is none. Lives are left alone, since DoDeath has already taken one.
        health = startingHealth;
        dying = false;
        if (LevelManager* manager = LevelManager::Instance()) manager->Respawn(Character());
        break;
    case DeathActionType::RELOAD_SCENE:
        engine.LoadScene(engine.ActiveSceneName());
        break;
    case DeathActionType::LOAD_ANOTHER_SCENE:
        // The active scene's name has to be recorded before the load that replaces it.
        LevelManager::PreviousLevel(engine.ActiveSceneName());
        engine.LoadScene(action.supportingData);
        break;
    case DeathActionType::SEND_MESSAGE:
        if (Host::GameObject* target = action.supportingObject.Get())
            target->SendMessage(action.supportingData, {}, false);
        break;
    case DeathActionType::CLEAR_RESPAWN_POINTS:
        if (LevelManager* manager = LevelManager::Instance()) manager->ClearRespawns();
        break;
    case DeathActionType::DESTROY_CHARACTER:
        if (Kinetra::Character* c = Character()) engine.Destroy(c->GameObject());
        break;
    case DeathActionType::RESET_DATA:
        if (Host::GameObject* target = action.supportingObject.Get())
            for (Persistable* p : target->GetComponents<Persistable>())
                p->ResetSaveData();
        break;
    case DeathActionType::RESET_SCORE:
        ScoreManager::GetInstanceForType(action.supportingData).ResetScore();
        break;
    }
}

} // namespace Kinetra
