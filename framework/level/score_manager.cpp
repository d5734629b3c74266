/*
 * Keeps a running total per score type and reports changes to subscribers. AddScore and ResetScore
 * update the total, store it in the player settings when persistence is on, and raise ScoreChanged
 * last, so handlers run after the save. One event record per manager is refilled for each raise.
 */
#include "framework/level/score_manager.hpp"

#include "framework/core/character_events.hpp"
#include "host/core/engine.hpp"
#include "host/storage/player_settings.hpp"

namespace Kinetra {

ScoreManager& ScoreManager::GetInstanceForType(const std::string& type) {
    for (size_t i = 0; i < instanceTypes.size(); ++i)
        if (instanceTypes[i] == type) return *instances[i];
    auto manager = std::make_unique<ScoreManager>();
    manager->Init(type);
    // Both vectors grow together, so one index fits both. The unique_ptr keeps returned references
    // valid when the vector reallocates.
    instances.push_back(std::move(manager));
    instanceTypes.push_back(type);
    return *instances.back();
}

void ScoreManager::PersistScores(const std::string& type, bool persist) {
    GetInstanceForType(type).saveScoreToPreferences = persist;
}

void ScoreManager::Init(const std::string& type) {
    scoreType = type;
    scoreEventArgs = std::make_unique<ScoreEventArgs>(type);
    if (saveScoreToPreferences) Load();
}

void ScoreManager::AddScore(int amount) {
    currentScore += amount;
    if (saveScoreToPreferences) Save();
    Raise(amount);
}

void ScoreManager::ResetScore() {
    const int old = currentScore;
    currentScore = 0;
    if (saveScoreToPreferences) Save();
    // A total of 120 is reported as a change of -120 and a current value of 0.
    Raise(-old);
}

void ScoreManager::Raise(int change) {
    if (!ScoreChanged.HasHandlers()) return;
    scoreEventArgs->UpdateScore(change, currentScore);
    ScoreChanged.Raise(this, *scoreEventArgs);
}

void ScoreManager::Save() {
    Host::Engine::Get().Service<Host::PlayerSettings>().SetInt(std::string(KX_SCORE_ID) + scoreType, currentScore);
}

void ScoreManager::Load() {
    currentScore = Host::Engine::Get().Service<Host::PlayerSettings>().GetInt(std::string(KX_SCORE_ID) + scoreType, 0);
}

} // namespace Kinetra
