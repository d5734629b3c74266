/*
 * Supplies the default behaviour that movements inherit: linking to a character, checking extra
 * conditions and counting ray hits. Init stores the character and collects the conditions, and
 * PostInitValidation then reports whichever is still absent. Creation and destruction both
 * announce that the movement list changed.
 */
#include "framework/core/movement/movement.hpp"

#include "framework/core/additional_condition.hpp"
#include "framework/core/character.hpp"
#include "host/core/log.hpp"

namespace Kinetra {

float Movement::CurrentGravity() const { return character ? character->DefaultGravity() : -9.8f; }

// Returned by reference, so the empty value is static and outlives the call.
const std::optional<std::string>& Movement::OverrideState() const {
    static const std::optional<std::string> none;
    return none;
}

void Movement::OnCreate() { Character::MovementsChanged(GameObject()); }

void Movement::OnDestroy() { Character::MovementsChanged(GameObject()); }

Movement* Movement::Init(Character* c) {
    AssignReferences(c);
    return this;
}

// Reports an error and assigns no references; a variant that takes settings must override this
// overload.
Movement* Movement::Init(Character* c, std::vector<MovementVariable>&) {
    (void)c;
    Host::Log::Error("The Movement class shouldn't be initialised with movement data. Did you forget to override the Init method?");
    return this;
}

std::optional<std::string> Movement::PostInitValidation() const {
    if (!character)
        return std::string("No character has been assigned after Init, if you don't call Movement.Init() you need to do this yourself.");
    // An empty list passes: it means the object has no conditions, whereas no list means
    // AssignReferences never ran.
    if (!conditions)
        return std::string("Conditions not initialised after Init, if you don't call Movement.Init() you need to do this yourself.");
    return std::nullopt;
}

void Movement::AssignReferences(Character* c) {
    character = c;
    conditions = GetComponents<AdditionalCondition>();
}

// One refusal is enough to block the movement, and later conditions are then not asked.
bool Movement::CheckAdditionalConditions() {
    if (!conditions) return true;
    for (AdditionalCondition* cond : *conditions)
        if (!cond->CheckCondition(character, std::any(this))) return false;
    return true;
}

void Movement::ConditionsActivated() {
    if (!conditions) return;
    for (AdditionalCondition* cond : *conditions) cond->Activated(character, std::any(this));
}

bool Movement::CheckSideCollisions(Character& c, int requiredHits, RaycastType types) {
    int hits = 0;
    const auto& rays = c.Colliders();
    for (size_t i = 0; i < rays.size(); ++i) {
        if (!BelongsTo(rays[i]->RaycastType(), types)) continue;
        // The index pairs a ray with its closest hit. Counting stops at the required number, so
        // with 2 required the second hit returns true.
        if (c.GetClosestCollision(static_cast<int>(i)).collider && ++hits >= requiredHits) return true;
    }
    return false;
}

} // namespace Kinetra
