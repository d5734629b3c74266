/*
 * Moves a component's record between memory and the player settings at the moments its flags
 * select. OnCreate and Init do the early loads, and Init then subscribes to the character, loader
 * and health events whose handlers call Save, Reset or Load. The static functions handle the store
 * and the logging, while the virtual methods of the subclass turn the record into text and back.
 */
#include "framework/persistence/persistable.hpp"

#include "framework/combat/character_health.hpp"
#include "framework/core/character.hpp"
#include "framework/core/character_loader.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/storage/player_settings.hpp"

namespace Kinetra {

HOST_REGISTER(Persistable, "Kinetra::Persistable", HOST_FIELD(loadOnAwake), HOST_FIELD(loadOnStart),
              HOST_FIELD(loadOnCharacterLoad), HOST_FIELD(saveOnChange), HOST_FIELD(saveOnDeath),
              HOST_FIELD(saveOnGameOver), HOST_FIELD(saveOnSceneExit), HOST_FIELD(resetOnDeath),
              HOST_FIELD(resetOnGameOver), HOST_FIELD(resetOnSceneExit));

namespace {
Host::PlayerSettings& Store() { return Host::Engine::Get().Service<Host::PlayerSettings>(); }
} // namespace

std::string Persistable::PlayerPrefKey() const { return std::string(BasePlayerPrefId) + Identifier(); }

void Persistable::OnCreate() {
    if (loadOnAwake) Load(*this);
}

void Persistable::OnLoaded() {
    if (Loaded.HasHandlers()) Loaded.Raise(this, EventArgs{});
}

bool Persistable::Load(Persistable& p) {
    const std::string key = p.PlayerPrefKey();
    const std::string text = Store().GetString(key);
    // False is also the ordinary result when nothing has been saved yet. Only this branch resets
    // the memory; unreadable text below leaves the record as it is.
    if (text.empty()) {
        p.ResetSaveData();
        return false;
    }
    std::string error = p.ApplySaveData(text);
    if (!error.empty()) {
        Host::Log::Error("Could not read the stored data " + key + " as " + p.SavedObjectType() + ": " + error);
        return false;
    }
    return true;
}

void Persistable::Save(Persistable& p) {
    Host::RecordResult<std::string> text = p.SaveData();
    // Returning before the store is touched keeps the text of the last good save.
    if (!text) {
        Host::Log::Error("Save data for " + p.GameObject().Name() + " is not serializable.");
        Host::Log::Error(text.error);
        return;
    }
    Store().SetString(p.PlayerPrefKey(), std::move(*text.value));
}

void Persistable::Reset(Persistable& p) {
    Store().DeleteKey(p.PlayerPrefKey());
    p.ResetSaveData();
}

// Loads first, then subscribes according to the flags. Each call adds its own subscriptions, so a
// second call would make the handlers run twice per event.
void Persistable::Init() {
    if (loadOnStart) Load(*this);
    const std::string& name = GameObject().Name();
    Kinetra::Character* character = Character();
    // These three flags all need the character: its exit event directly, and its loader through
    // it.
    if (saveOnSceneExit || resetOnSceneExit || loadOnCharacterLoad) {
        if (!character) {
            if (saveOnSceneExit)
                Host::Log::Warning("Can't save " + name + " (" + ClassName() +
                                   ") on scene exit as no character could be found.");
            if (resetOnSceneExit)
                Host::Log::Warning("Can't reset " + name + " on scene exit as no character could be found.");
        } else {
            // The handler tests the flags again when the event fires, so subscribing is harmless
            // when only loadOnCharacterLoad is set, and a flag cleared later is respected.
            connections_.push_back(character->WillExitScene.Subscribe(
                this, [this](Host::Object* s, const SceneEventArgs& a) { HandleWillExitScene(s, a); }));
            loader = CharacterLoader::GetCharacterLoaderForCharacter(character);
            // The loader may be absent, in which case no load follows the character's.
            if (loadOnCharacterLoad && loader)
                connections_.push_back(loader->CharacterLoaded.Subscribe(
                    this, [this](Host::Object* s, const CharacterEventArgs& a) { HandleCharacterLoaded(s, a); }));
        }
    }
    // Stops here when no flag needs health, which avoids the search and its warnings.
    if (!saveOnDeath && !saveOnGameOver && !resetOnDeath && !resetOnGameOver) return;
    // The component may itself be the character's health; only otherwise are the character and its
    // children searched.
    CharacterHealth* health = dynamic_cast<CharacterHealth*>(this);
    if (!health) {
        if (!character) Host::Log::Warning("Couldn't find a character");
        else health = character->GetComponentInChildren<CharacterHealth>();
    }
    if (health) {
        // One subscription serves both flags, since HandleDied sorts out which of them apply.
        if (saveOnDeath || resetOnDeath)
            connections_.push_back(health->Died.Subscribe(
                this, [this](Host::Object* s, const DamageInfoEventArgs& a) { HandleDied(s, a); }));
        if (saveOnGameOver || resetOnGameOver)
            connections_.push_back(health->GameOver.Subscribe(
                this, [this](Host::Object* s, const DamageInfoEventArgs& a) { HandleGameOver(s, a); }));
        return;
    }
    if (saveOnDeath) Host::Log::Warning("Can't save " + name + " on death as no character health could be found.");
    if (saveOnGameOver)
        Host::Log::Warning("Can't save " + name + " on game over as no character health could be found.");
    if (resetOnGameOver)
        Host::Log::Warning("Can't reset " + name + " on game over as no character health could be found.");
}

void Persistable::HandleCharacterLoaded(Host::Object*, const CharacterEventArgs&) {
    if (loadOnCharacterLoad) Load(*this);
}

void Persistable::HandleWillExitScene(Host::Object*, const SceneEventArgs&) {
    // Saving comes before resetting. With both flags set the reset has the last word: the text
    // just written is deleted and the memory goes back to its starting values. The death and game
    // over handlers keep the same order.
    if (saveOnSceneExit) Save(*this);
    if (resetOnSceneExit) Reset(*this);
}

void Persistable::HandleDied(Host::Object*, const DamageInfoEventArgs&) {
    if (saveOnDeath) Save(*this);
    if (resetOnDeath) Reset(*this);
}

void Persistable::HandleGameOver(Host::Object*, const DamageInfoEventArgs&) {
    if (saveOnGameOver) Save(*this);
    if (resetOnGameOver) Reset(*this);
}

} // namespace Kinetra
