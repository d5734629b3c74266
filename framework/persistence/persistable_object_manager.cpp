/*
 * Keeps the scene's on/off records in a vector, with an index from guid to position, and writes
 * the whole list as one text under a single settings key. Init runs once, from OnCreate or from
 * the first GetSaveData: it loads the stored list, then subscribes to a character already in the
 * scene or waits for the loader to deliver one. From then on the character's events drive Save and
 * Reset, while GetState and SetState work on the records in memory. The vector and the index must
 * change together, which is why new records go in through Add.
 */
#include "framework/persistence/persistable_object_manager.hpp"

#include "framework/combat/character_health.hpp"
#include "framework/core/character.hpp"
#include "framework/core/character_loader.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/records/xml_records.hpp"
#include "host/storage/player_settings.hpp"

namespace Kinetra {

// Only saveOnChange is listed as a field; the character references, the table and the
// subscriptions are filled at run time.
HOST_REGISTER(PersistableObjectManager, "Kinetra::PersistableObjectManager", HOST_FIELD(saveOnChange));

namespace {
Host::PlayerSettings& Store() { return Host::Engine::Get().Service<Host::PlayerSettings>(); }
} // namespace

// Returns null when no engine is current, so callers must allow for that. The new component isn't
// assigned here: its OnCreate sets `instance`, and the return below reads it from there.
PersistableObjectManager* PersistableObjectManager::Instance() {
    if (!instance) {
        Host::Engine* engine = Host::Engine::Current();
        if (!engine) return nullptr;
        engine->CreateObject("PersistableObjectManager").AddComponent<PersistableObjectManager>();
    }
    return instance.Get();
}

void PersistableObjectManager::OnCreate() {
    // A second manager is logged but not refused: the newer one takes over `instance`, and each
    // manager has its own table.
    if (instance && instance.Get() != this)
        Host::Log::Error("More than one PersistableObjectManager found in the scene.");
    // Set before Init, so that a call to Instance() made while Init runs finds this manager
    // instead of creating another.
    instance = this;
    Init();
}

// Safe to call repeatedly: the flag is raised before the work starts, so a nested or later call
// returns at once and leaves the table and subscriptions alone.
void PersistableObjectManager::Init() {
    if (initialised) return;
    initialised = true;
    // Both are emptied together because index_ holds positions in objectData; clearing just one
    // would leave lookups pointing at the wrong records or at none.
    objectData.clear();
    index_.clear();
    // Loading comes before subscribing, so an event that triggers Save finds the stored records
    // already in the table.
    Load();
    Host::Engine& engine = GameObject().GetEngine();
    // A character already in the scene wins, and the loader is then not asked for. Otherwise
    // registration is put off until CharacterLoaded brings one.
    if (auto* c = engine.FindObjectOfType<Kinetra::Character>()) {
        RegisterCharacterEvents(c);
    } else if (CharacterLoader* loader = CharacterLoader::GetCharacterLoader()) {
        characterLoader = loader;
        // The lambda goes through the virtual handler, so an override in a derived class is the
        // one that runs.
        connections_.push_back(loader->CharacterLoaded.Subscribe(
            this, [this](Host::Object* s, const CharacterEventArgs& a) { HandleCharacterLoaded(s, a); }));
    } else {
        Host::Log::Warning("PersistableObjectManager couldn't find a Character or CharacterLoader.");
    }
}

// Reached directly from Init or later through the loader's event. With several calls, `character`
// and `characterHealth` refer to the latest character.
void PersistableObjectManager::RegisterCharacterEvents(Kinetra::Character* c) {
    if (!c) {
        Host::Log::Warning("Tried to register character events with a null character");
        return;
    }
    character = c;
    connections_.push_back(c->WillExitScene.Subscribe(
        this, [this](Host::Object* s, const SceneEventArgs& a) { HandleExitScene(s, a); }));
    characterHealth = c->GetComponentInChildren<CharacterHealth>();
    // A character without health still saves on scene exit, since that subscription is already
    // made; only the game-over and death events are left out.
    if (!characterHealth) return;
    connections_.push_back(characterHealth->GameOver.Subscribe(
        this, [this](Host::Object* s, const DamageInfoEventArgs& a) { HandleGameOver(s, a); }));
    connections_.push_back(characterHealth->Died.Subscribe(this, [this](Host::Object*, const DamageInfoEventArgs&) { Save(); }));
}

void PersistableObjectManager::HandleCharacterLoaded(Host::Object*, const CharacterEventArgs& args) {
    RegisterCharacterEvents(args.Character);
}

void PersistableObjectManager::HandleGameOver(Host::Object*, const DamageInfoEventArgs&) { Reset(); }

void PersistableObjectManager::HandleExitScene(Host::Object*, const SceneEventArgs&) { Save(); }

// The caller must have checked that the guid is new: emplace keeps an existing entry, while
// push_back would still append a record that no lookup reaches. The position is taken before the
// append, so with two records present the third is indexed as 2. The guid is copied into the index
// before `data` is moved from. The returned reference holds only until the next Add, which may
// reallocate the vector.
PersistableObjectData& PersistableObjectManager::Add(PersistableObjectData data) {
    index_.emplace(data.guid, objectData.size());
    objectData.push_back(std::move(data));
    return objectData.back();
}

// The reference points into objectData, so it must not be kept across a call that may add a
// record. The default counts only for an unknown guid; a known one keeps its recorded state.
const PersistableObjectData& PersistableObjectManager::GetState(const std::string& guid, bool defaultStateIsDisabled) {
    if (auto it = index_.find(guid); it != index_.end()) return objectData[it->second];
    // The flag is inverted: defaultStateIsDisabled = true gives a record with state false. This
    // addition doesn't trigger a save, even with saveOnChange.
    return Add({guid, !defaultStateIsDisabled, {}});
}

// Replaces the state and the extra info together, so an empty extraInfo clears what was recorded
// before. A known guid keeps its place in the list.
void PersistableObjectManager::SetState(const std::string& guid, bool state, const std::string& extraInfo) {
    if (auto it = index_.find(guid); it != index_.end()) {
        objectData[it->second].state = state;
        objectData[it->second].extraStateInfo = extraInfo;
    } else {
        Add({guid, state, extraInfo});
    }
    // Runs even when the new values equal the old ones, and writes the full list each time.
    if (saveOnChange) Save();
}

std::vector<PersistableObjectData> PersistableObjectManager::GetSaveData() {
    // Makes sure the stored records are loaded first, so a save that comes before OnCreate doesn't
    // replace them with an empty table. The caller gets a copy.
    Init();
    return objectData;
}

void PersistableObjectManager::Save() {
    auto text = Host::XmlRecords::Write(GetSaveData());
    // On failure the function leaves before SetString, so the previously stored text remains.
    if (!text) {
        Host::Log::Error(std::string("Could not write ") + std::string(UniqueDataIdentifier) + ": " + text.error);
        return;
    }
    Store().SetString(UniqueDataIdentifier, std::move(*text.value));
}

void PersistableObjectManager::Reset() { Store().SetString(UniqueDataIdentifier, ""); }

// Doesn't clear the table itself; Init does that beforehand. Called on a filled table, it adds
// only guids that are not there yet.
void PersistableObjectManager::Load() {
    const std::string key(UniqueDataIdentifier);
    const std::string text = Store().GetString(key);
    // Nothing stored simply means no records, so it is neither parsed nor logged.
    if (text.empty()) return;
    auto records = Host::XmlRecords::Read<std::vector<PersistableObjectData>>(text);
    if (!records) {
        Host::Log::Error("Could not read the stored data " + key + ": " + records.error);
        return;
    }
    for (auto& r : *records.value) {
        // Upholds Add's rule that a guid is new. Stored records a = on, b = off, a = off leave a
        // on and b off, with one error logged.
        if (index_.count(r.guid)) {
            Host::Log::Error("The stored data " + key + " holds the guid " + r.guid + " more than once; its first record counts.");
            continue;
        }
        Add(std::move(r));
    }
}

} // namespace Kinetra
