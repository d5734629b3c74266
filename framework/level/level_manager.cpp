/*
 * Keeps respawn points and unlocked levels in memory, stores them as one LevelManagerData record,
 * and uses them to bring a character back into the level or to leave for another scene. OnCreate
 * publishes the manager through the static instance and loads saved state if asked to; Init then
 * completes the Persistable setup, which may have to wait for a character. Changes to progress go
 * through SaveIfChanging, so saveOnChange decides whether they are stored, while ResetSaveData and
 * the clearing in OnCreate save regardless.
 */
#include "framework/level/level_manager.hpp"

#include <algorithm>

#include "framework/combat/character_health.hpp"
#include "framework/core/character.hpp"
#include "framework/core/character_loader.hpp"
#include "framework/level/respawn_point.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/records/xml_records.hpp"

namespace Kinetra {

HOST_REGISTER(LevelManager, "Kinetra::LevelManager", HOST_BASE(Persistable), HOST_FIELD(levelName),
              HOST_FIELD(unlockLevelOnComplete), HOST_FIELD(sceneToLoadOnLevelComplete),
              HOST_FIELD(clearRespawnPointsOnAwake), HOST_FIELD(exitMenuScene));

LevelManager* LevelManager::Instance() {
    if (LevelManager* live = instance.Get()) return live;
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) return nullptr;
    auto& manager = engine->CreateObject("LevelManager").AddComponent<LevelManager>();
    instance = &manager; // also when the creation hook waits for a loading batch
    // These flags are set after AddComponent returns, so an OnCreate that ran inside it has not
    // seen them. That is why Load is called explicitly below.
    manager.loadOnAwake = true;
    manager.resetOnGameOver = engine->FindObjectOfType<CharacterHealth>() != nullptr;
    manager.saveOnChange = true;
    Load(manager);
    manager.Init();
    return &manager;
}

void LevelManager::OnCreate() {
    // A second manager is reported but still takes over as the instance.
    if (LevelManager* other = instance.Get(); other && other != this)
        Host::Log::Error("More than one LevelManager found in the scene.");
    instance = this;
    if (loadOnAwake) Load(*this);
    // Has to follow Load, which would otherwise bring the old respawn points back. Unlocked levels
    // that were loaded are kept and written out again by this save.
    if (clearRespawnPointsOnAwake) {
        activeRespawnPoint.reset();
        enabledRespawnPoints.clear();
        Save(*this);
    }
}

void LevelManager::Init() {
    // Instance calls Init directly and the start hook may call it again; the flag prevents a
    // second subscription and a second SceneLoaded event.
    if (initRun_) return;
    initRun_ = true;
    if (loadOnStart || resetOnSceneExit || loadOnCharacterLoad || saveOnDeath || saveOnGameOver || resetOnDeath)
        Host::Log::Warning("Level Manager only supports load on awake, reset on game over, and save on change.");
    // Resetting on game over needs a character. If none is in the scene yet, Persistable::Init is
    // put off until the loader delivers one in HandleCharacterLoaded.
    if (resetOnGameOver) {
        Host::Engine& engine = GameObject().GetEngine();
        if (auto* c = engine.FindObjectOfType<Kinetra::Character>()) {
            character = c;
            Persistable::Init();
        } else if (CharacterLoader* loader = CharacterLoader::GetCharacterLoader()) {
            characterLoader = loader;
            loaderConnection_ = loader->CharacterLoaded.Subscribe(
                this, [this](Host::Object* s, const CharacterEventArgs& a) { HandleCharacterLoaded(s, a); });
        } else {
            Host::Log::Warning("Level Manager screen has saveOnGameOver but it cannot find a Character.");
        }
    } else {
        Persistable::Init();
    }
    // Raised even while the character is still awaited, so a SceneLoaded handler can't count on
    // one being set.
    OnSceneLoaded();
}

void LevelManager::HandleCharacterLoaded(Host::Object*, const CharacterEventArgs& args) {
    // The first character wins; later loads must not run Persistable::Init again.
    if (character) return;
    character = args.Character;
    Persistable::Init();
}

void LevelManager::DoDestroy() { loaderConnection_.Disconnect(); }

void LevelManager::OnSceneLoaded() {
    if (!SceneLoaded.HasHandlers()) return;
    SceneLoaded.Raise(this, SceneEventArgs({}, GameObject().GetEngine().ActiveSceneName()));
}

void LevelManager::OnRespawned(const std::optional<std::string>& respawnPoint) {
    if (!Respawned.HasHandlers()) return;
    Respawned.Raise(this, SceneEventArgs({}, GameObject().GetEngine().ActiveSceneName(), respawnPoint));
}

void LevelManager::OnLevelComplete(const std::string& name) {
    if (LevelComplete.HasHandlers()) LevelComplete.Raise(this, LevelEventArgs(name));
}

void LevelManager::EnableRespawnPoint(const std::optional<std::string>& id) {
    // Keeps each id in the list once and avoids a save when nothing changes. An empty optional
    // counts as an id of its own here.
    if (std::find(enabledRespawnPoints.begin(), enabledRespawnPoints.end(), id) != enabledRespawnPoints.end()) return;
    enabledRespawnPoints.push_back(id);
    SaveIfChanging();
}

void LevelManager::ActivateRespawnPoint(const std::optional<std::string>& id) {
    // Enabling first keeps the active point among the enabled ones. Its save happens before
    // activeRespawnPoint changes, and is skipped for a known id, so the save below is needed to
    // store the new active point.
    EnableRespawnPoint(id);
    activeRespawnPoint = id;
    SaveIfChanging();
}

void LevelManager::ClearRespawns() {
    activeRespawnPoint.reset();
    enabledRespawnPoints.clear();
    SaveIfChanging();
}

void LevelManager::UnlockLevel(const std::string& key) {
    if (IsUnlocked(key)) return;
    levelLockData.push_back({key, true});
    SaveIfChanging();
}

void LevelManager::LockLevel(const std::string& key) {
    // The index moves on only when nothing was erased, because erasing shifts the next entry into
    // the same place. Locking A in A, B, A removes index 0, passes B, then removes index 1 and
    // leaves B. A locked level is simply one without an unlocked entry.
    for (size_t i = 0; i < levelLockData.size();) {
        if (levelLockData[i].isUnlocked && levelLockData[i].levelKey == key) {
            levelLockData.erase(levelLockData.begin() + static_cast<std::ptrdiff_t>(i));
            SaveIfChanging();
        } else {
            ++i;
        }
    }
}

bool LevelManager::IsUnlocked(const std::string& key) const {
    return std::any_of(levelLockData.begin(), levelLockData.end(),
                       [&](const LevelLockData& d) { return d.isUnlocked && d.levelKey == key; });
}

void LevelManager::Respawn(Kinetra::Character* c) { Respawn(c, activeRespawnPoint); }

void LevelManager::Respawn(Kinetra::Character* c, const std::optional<std::string>& id) {
    std::vector<RespawnPoint*> points = GameObject().GetEngine().FindObjectsOfType<RespawnPoint>();
    auto moveTo = [&](RespawnPoint& point) {
        // Without a character nothing is moved, but the point is still chosen and Respawned is
        // still raised.
        if (!c) return;
        c->Transform().Position(point.Transform().Position());
        c->Respawn();
    };
    // Two empty optionals compare equal, so with no active point this matches a point that has no
    // identifier before the default is considered.
    for (RespawnPoint* point : points)
        if (point->identifier == id) {
            // Copied first: activating may be handed the point's own text.
            const std::optional<std::string> chosen = id;
            ActivateRespawnPoint(chosen);
            moveTo(*point);
            OnRespawned(chosen);
            return;
        }
    // The fallback uses the default starting point without activating it, so activeRespawnPoint
    // keeps its value.
    for (RespawnPoint* point : points)
        if (point->isDefaultStartingPoint) {
            moveTo(*point);
            OnRespawned(point->identifier);
            return;
        }
    Host::Log::Warning("Could not find " + id.value_or("") + " or default respawn point.");
}

void LevelManager::LevelCompleted() {
    // Handlers run before the unlock and the scene change, so they still see the level's earlier
    // lock state.
    OnLevelComplete(levelName);
    if (!levelName.empty() && unlockLevelOnComplete) UnlockLevel(levelName);
    // With no follow-up scene, the level is completed and the current scene stays loaded.
    if (sceneToLoadOnLevelComplete.empty()) return;
    Host::Engine& engine = GameObject().GetEngine();
    const std::string scene = sceneToLoadOnLevelComplete;
    // Characters are told while the current scene is still in place, before the load is requested.
    for (Kinetra::Character* c : engine.FindObjectsOfType<Kinetra::Character>()) c->AboutToExitScene(scene);
    engine.LoadScene(scene);
}

void LevelManager::Exit() {
    Host::Engine& engine = GameObject().GetEngine();
    const std::string scene = exitMenuScene;
    for (Kinetra::Character* c : engine.FindObjectsOfType<Kinetra::Character>()) c->AboutToExitScene(scene);
    // The active scene's name is recorded before LoadScene, while it still names the level being
    // left.
    PreviousLevel(engine.ActiveSceneName());
    engine.LoadScene(scene);
}

Host::RecordResult<std::string> LevelManager::SaveData() {
    // The values are matched to LevelManagerData by position, so their order must follow the
    // struct's fields.
    return Host::XmlRecords::Write(LevelManagerData{activeRespawnPoint, enabledRespawnPoints, levelLockData});
}

std::string LevelManager::SavedObjectType() const { return Host::detail::ItemName<LevelManagerData>(); }

std::string LevelManager::ApplySaveData(std::string_view text) {
    auto record = Host::XmlRecords::Read<LevelManagerData>(text);
    // A failed read returns its error before any member changes, so the current progress survives
    // bad text.
    if (!record) return record.error;
    activeRespawnPoint = std::move(record.value->activeRespawnPoint);
    enabledRespawnPoints = std::move(record.value->enabledRespawnPoints);
    levelLockData = std::move(record.value->levelLockData);
    return {};
}

void LevelManager::ResetSaveData() {
    levelLockData.clear();
    activeRespawnPoint.reset();
    enabledRespawnPoints.clear();
    Save(*this);
}

} // namespace Kinetra
