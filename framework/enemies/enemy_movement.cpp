/*
 * Supplies the shared defaults of enemy movements and a class test by registered name.
 */
#include "framework/enemies/enemy_movement.hpp"

#include "framework/combat/enemy.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(EnemyMovement, "Kinetra::EnemyMovement");
HOST_REGISTER(EnemyDeathMovement, "Kinetra::EnemyDeathMovement", HOST_BASE(EnemyMovement));

// Derived destructors call this one, so it needs a body even though it is pure virtual.
EnemyDeathMovement::~EnemyDeathMovement() = default;

const std::optional<std::string>& EnemyMovement::OverrideState() const {
    // Static because callers receive a reference that must outlive the call.
    static const std::optional<std::string> none;
    return none;
}

EnemyMovement* EnemyMovement::Init(Kinetra::Enemy* e) {
    enemy.Reset(e);
    return this;
}

bool IsOfClass(const Host::Component& component, const char* className) {
    const Host::ClassInfo* info = Host::Registry::Find(className);
    return info && component.Class().IsA(*info);
}

} // namespace Kinetra
