#pragma once
#include <string>

#include "game/play/foundation/game_base.hpp"

// An enemy's shot (tag "BulletEnemy"), pooled as "corba_bullet": it flies along its own left
// axis and does nothing on contact; the hero's rules remove it.
class EnemyBullet : public GameBase {
public:
    float Speed = 0;
    std::string Id; // the shooter's IdBullet

    // Room for a shooter's id (a GUID), so a pooled shot taking its shooter's mark never allocates.
    EnemyBullet() { Id.reserve(40); }

protected:
    void OnUpdate() override;
};
