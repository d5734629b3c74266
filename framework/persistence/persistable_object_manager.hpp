#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/combat/damage_info.hpp"
#include "framework/core/character_events.hpp"
#include "host/core/component.hpp"
#include "host/core/event.hpp"
#include "host/records/record.hpp"

namespace Kinetra {

class Character;
class CharacterLoader;
class CharacterHealth;

// The stored on/off state of one scene object.
struct PersistableObjectData {
    std::string guid;
    bool state = true;
    std::string extraStateInfo;
};
HOST_RECORD(PersistableObjectData, guid, state, extraStateInfo);

// Keeps the on/off state of every persistable object of the scene, by guid in the order the
// guids were first seen, and stores them all as one XML list under
// "PersistableObjectManagerData": on every death and scene exit (and every change with
// saveOnChange); a game over stores the empty list.
class PersistableObjectManager : public Host::Component {
public:
    static constexpr std::string_view UniqueDataIdentifier = "PersistableObjectManagerData";

    bool saveOnChange = false;
    bool initialised = false;
    Host::Ref<Kinetra::Character> character;
    Host::Ref<CharacterLoader> characterLoader;
    Host::Ref<CharacterHealth> characterHealth;

    // The live manager; a new object "PersistableObjectManager" with one when there is none.
    static PersistableObjectManager* Instance();

    // The record of `guid`; a guid never seen gets a record (on unless `defaultStateIsDisabled`)
    // that is kept in memory until the next save.
    const PersistableObjectData& GetState(const std::string& guid, bool defaultStateIsDisabled);
    void SetState(const std::string& guid, bool state, const std::string& extraInfo);
    std::vector<PersistableObjectData> GetSaveData();
    void Save();
    // Stores the empty list; the records in memory stay.
    void Reset();
    // Adds the stored records to the table. Unreadable text is logged and applies nothing; a
    // guid stored twice is logged and its first record counts. The stored text is kept.
    void Load();
    void Init();

    virtual void HandleCharacterLoaded(Host::Object* sender, const CharacterEventArgs& args);
    virtual void HandleGameOver(Host::Object* sender, const DamageInfoEventArgs& args);
    virtual void HandleExitScene(Host::Object* sender, const SceneEventArgs& args);

    void OnCreate() override;

protected:
    void RegisterCharacterEvents(Kinetra::Character* c);
    PersistableObjectData& Add(PersistableObjectData data);

    std::vector<PersistableObjectData> objectData;
    std::unordered_map<std::string, size_t> index_; // guid -> position in objectData
    std::vector<Host::Connection> connections_;
    static inline Host::Ref<PersistableObjectManager> instance;
};

} // namespace Kinetra
