/*
 * Shortly after start, draws a random timeRun for each path enemy whose object name contains a
 * listed kind. Other enemies keep the time they were set up with.
 */
#include "game/play/enemies/enemy_level_controller.hpp"

#include "game/play/enemies/enemy_path.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/platform/random.hpp"

namespace {

struct PassTime {
    const char* name;
    float min, max;
};
// The first match wins.
constexpr PassTime kPassTimes[] = {{"enm_octopi", 1, 1.5f}, {"enm_drusk", 2.5f, 3.2f}, {"enm_vurlo", 1.5f, 2.5f}};

} // namespace

void EnemyLevelController::OnStart() { Invoke(kDelay, [this] { Randomise(); }); }

void EnemyLevelController::Randomise() {
    Host::Engine& engine = GameObject().GetEngine();
    Host::Random& random = engine.Service<Host::Random>();
    for (EnemyPath* enemy : engine.FindObjectsOfType<EnemyPath>()) {
        const std::string& name = enemy->GameObject().Name();
        for (const PassTime& kind : kPassTimes)
            if (name.find(kind.name) != std::string::npos) {
                // EnemyPath reads timeRun when it builds its tween, so a pass already under way
                // keeps its old duration.
                enemy->timeRun = random.Range(kind.min, kind.max);
                break;
            }
    }
}

HOST_REGISTER(EnemyLevelController, "EnemyLevelController");
