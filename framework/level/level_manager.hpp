#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/core/character_events.hpp"
#include "framework/persistence/persistable.hpp"
#include "host/records/record.hpp"

namespace Kinetra {

class Character;
class CharacterLoader;

struct LevelLockData {
    std::string levelKey;
    bool isUnlocked = false;
};
HOST_RECORD(LevelLockData, levelKey, isUnlocked);

// What the level manager stores under "KX.Persistent.LevelManager".
struct LevelManagerData {
    std::optional<std::string> activeRespawnPoint;
    std::vector<std::optional<std::string>> enabledRespawnPoints;
    std::vector<LevelLockData> levelLockData;
};
HOST_RECORD(LevelManagerData, activeRespawnPoint, enabledRespawnPoints, levelLockData);

struct LevelEventArgs : EventArgs {
    std::string LevelName;
    LevelEventArgs() = default;
    explicit LevelEventArgs(std::string levelName) : LevelName(std::move(levelName)) {}
};

// The scene's keeper of level progress: reached and active respawn points, unlocked levels,
// completing the level and leaving to the menu.
class LevelManager : public Persistable {
public:
    static constexpr std::string_view PLAYER_PREF_KEY = "LevelManager";

    std::string levelName;
    bool unlockLevelOnComplete = false;
    std::string sceneToLoadOnLevelComplete;
    bool clearRespawnPointsOnAwake = false;
    std::string exitMenuScene;

    Host::Ref<Kinetra::Character> character;
    Host::Ref<CharacterLoader> characterLoader;

    EventHandler<SceneEventArgs> SceneLoaded;
    EventHandler<SceneEventArgs> Respawned;
    EventHandler<LevelEventArgs> LevelComplete;

    // The live manager; when there is none, a new object "LevelManager" with one that loads on
    // awake, saves on change and resets on game over when the scene has a character health.
    static LevelManager* Instance();
    // The scene the player last left.
    static const std::string& PreviousLevel() { return previousLevel; }
    static void PreviousLevel(std::string name) { previousLevel = std::move(name); }

    const std::optional<std::string>& ActiveRespawnPoint() const { return activeRespawnPoint; }
    std::vector<std::optional<std::string>> EnabledRespawnPoints() const { return enabledRespawnPoints; }
    // True exactly while no respawn point is active.
    bool IsActive() const { return !activeRespawnPoint.has_value(); }

    virtual void OnRespawned(const std::optional<std::string>& respawnPoint);
    virtual void OnSceneLoaded();
    virtual void OnLevelComplete(const std::string& name);
    virtual void LevelCompleted();
    virtual void EnableRespawnPoint(const std::optional<std::string>& id);
    virtual void ActivateRespawnPoint(const std::optional<std::string>& id);
    virtual void Respawn(Kinetra::Character* c);
    virtual void Respawn(Kinetra::Character* c, const std::optional<std::string>& id);
    virtual void ClearRespawns();
    virtual void UnlockLevel(const std::string& key);
    virtual void LockLevel(const std::string& key);
    virtual bool IsUnlocked(const std::string& key) const;
    void HandleCharacterLoaded(Host::Object* sender, const CharacterEventArgs& args) override;
    virtual void DoDestroy();
    void Exit();

    // ---- Persistable
    Kinetra::Character* Character() const override { return character.Get(); }
    Host::RecordResult<std::string> SaveData() override;
    std::string Identifier() const override { return std::string(PLAYER_PREF_KEY); }
    std::string SavedObjectType() const override;
    std::string ApplySaveData(std::string_view text) override;
    void ResetSaveData() override;
    // Runs once, whoever asks first (the on-demand creation or the start hook).
    void Init() override;

    void OnCreate() override;
    void OnDestroy() override { DoDestroy(); }

protected:
    void SaveIfChanging() {
        if (saveOnChange) Save(*this);
    }

    std::optional<std::string> activeRespawnPoint;
    std::vector<std::optional<std::string>> enabledRespawnPoints;
    std::vector<LevelLockData> levelLockData;
    bool initRun_ = false;
    Host::Connection loaderConnection_;

    static inline Host::Ref<LevelManager> instance;
    static inline std::string previousLevel;
};

} // namespace Kinetra
