/*
 * Passes a respawn point's identifier to the LevelManager, which does the bookkeeping and saving.
 * Going through Instance means that a manager is created on demand when the scene has none.
 */
#include "framework/level/respawn_point.hpp"

#include "framework/level/level_manager.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(RespawnPoint, "Kinetra::RespawnPoint", HOST_FIELD(isDefaultStartingPoint), HOST_FIELD(identifier));

void RespawnPoint::SetActive() {
    if (LevelManager* manager = LevelManager::Instance()) manager->ActivateRespawnPoint(identifier);
}

void RespawnPoint::SetEnabled() {
    if (LevelManager* manager = LevelManager::Instance()) manager->EnableRespawnPoint(identifier);
}

} // namespace Kinetra
