#pragma once
#include "game/play/foundation/game_base.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

// A flower whose trigger area calls up a coyote at `SpawnPoint` the first time the player
// walks in.
class InaminateFlower : public GameBase {
public:
    static constexpr const char* kEnemy = "enm_coyote";
    static constexpr float kEnemySeconds = 5; // the coyote goes back to its pool after this

    Host::Ref<Host::Transform> SpawnPoint;
    bool _isAction = false; // the coyote was called up

protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};
