#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/combat/damage_info.hpp"
#include "framework/core/character_events.hpp"
#include "framework/core/character_reference.hpp"
#include "host/core/component.hpp"
#include "host/core/event.hpp"
#include "host/records/record.hpp"

namespace Kinetra {

class CharacterLoader;
class CharacterHealth;

// Base of the components whose record outlives a life, a scene or the process. The record is
// stored as XML text under "KX.Persistent." + Identifier(); the flags say at which moments it
// is loaded, saved or reset.
class Persistable : public Host::Component, public ICharacterReference {
public:
    static constexpr std::string_view BasePlayerPrefId = "KX.Persistent.";

    bool loadOnAwake = false;
    bool loadOnStart = false;
    bool loadOnCharacterLoad = false;
    bool saveOnChange = false; // read by the subclasses that save after each change
    bool saveOnDeath = false;
    bool saveOnGameOver = false;
    bool saveOnSceneExit = false;
    bool resetOnDeath = false;
    bool resetOnGameOver = false;
    bool resetOnSceneExit = false;

    Host::Ref<CharacterLoader> loader;
    EventHandler<> Loaded;

    // ---- What every subclass supplies
    Kinetra::Character* Character() const override = 0;
    // The XML text of the record to store, or why it cannot be written.
    virtual Host::RecordResult<std::string> SaveData() = 0;
    virtual std::string Identifier() const = 0;
    // The root name of the record the stored text must hold.
    virtual std::string SavedObjectType() const = 0;
    // Reads a stored text as the record and takes it over; the reader's error text when it
    // cannot be read (nothing is applied then).
    virtual std::string ApplySaveData(std::string_view text) = 0;
    // Back to the starting values in memory; the store is not touched.
    virtual void ResetSaveData() = 0;

    virtual void OnLoaded();
    virtual void Init();
    virtual void HandleWillExitScene(Host::Object* sender, const SceneEventArgs& args);
    virtual void HandleGameOver(Host::Object* sender, const DamageInfoEventArgs& args);
    virtual void HandleDied(Host::Object* sender, const DamageInfoEventArgs& args);
    virtual void HandleCharacterLoaded(Host::Object* sender, const CharacterEventArgs& args);

    // The stored-settings key of this component's record.
    std::string PlayerPrefKey() const;

    // Reads the stored text: absent or empty resets the record in memory; unreadable text is
    // logged with its key and left in the store, and nothing is applied. True when a record
    // was applied.
    static bool Load(Persistable& p);
    static void Save(Persistable& p);
    // Deletes the stored text, then resets the record in memory.
    static void Reset(Persistable& p);

    void OnCreate() override;
    void OnStart() override { Init(); }

protected:
    // Subscriptions end with the component.
    std::vector<Host::Connection> connections_;
};

} // namespace Kinetra
