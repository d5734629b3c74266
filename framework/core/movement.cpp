/*
 * Implements the shared base of movements, the wrapper that creates a chosen variant, and defaults
 * for the movement families. A wrapper's Init looks up the class named by its type, adds it as a
 * component, stores it and hands it the settings. Character and condition references must be
 * assigned before a movement's checks mean anything, which PostInitValidation can confirm.
 * Failures are logged and reported by a null or an error text, not thrown.
 */
#include "framework/core/movement.hpp"

#include <functional>

#include "framework/core/additional_condition.hpp"
#include "framework/core/character.hpp"
#include "framework/core/gravity.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(MovementVariable, HOST_FIELD(floatValue), HOST_FIELD(intValue), HOST_FIELD(stringValue), HOST_FIELD(boolValue),
            HOST_FIELD(vector2Value), HOST_FIELD(sceneObjectValue), HOST_FIELD(curveValue));

HOST_REGISTER(GroundMovement, "Kinetra::GroundMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));
HOST_REGISTER(AirMovement, "Kinetra::AirMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));
HOST_REGISTER(ClimbMovement, "Kinetra::ClimbMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));
HOST_REGISTER(WallMovement, "Kinetra::WallMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));
HOST_REGISTER(SpecialMovement, "Kinetra::SpecialMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));
HOST_REGISTER(DamageMovement, "Kinetra::DamageMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));
HOST_REGISTER(DeathMovement, "Kinetra::DeathMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));

// ---- MovementVariable

MovementVariable::MovementVariable(const MovementVariable* other) {
    // Starts from the member defaults, so returning here gives a blank variable.
    if (!other) return;
    floatValue = other->floatValue;
    intValue = other->intValue;
    stringValue = other->stringValue;
    boolValue = other->boolValue;
    vector2Value = other->vector2Value;
    sceneObjectValue = other->sceneObjectValue;
}

bool MovementVariable::operator==(const MovementVariable& o) const {
    return this == &o || (floatValue == o.floatValue && intValue == o.intValue && stringValue == o.stringValue &&
                          boolValue == o.boolValue && vector2Value == o.vector2Value);
}

// Mixes the same fields that operator== compares, so equal variables have equal hashes. Keep the
// two in step when adding a field.
size_t MovementVariable::HashCode() const {
    return std::hash<float>{}(floatValue) ^ std::hash<int>{}(intValue) ^ std::hash<std::string>{}(stringValue) ^
           std::hash<bool>{}(boolValue) ^ std::hash<float>{}(vector2Value.x) ^ std::hash<float>{}(vector2Value.y);
}

// ---- Movement

float Movement::CurrentGravity() const { return character ? character->DefaultGravity() : -9.8f; }

const std::optional<std::string>& Movement::OverrideState() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::optional<std::string> none;
    return none;
}

Movement* Movement::Init(Character* c) {
    AssignReferences(c);
    return this;
}

// Reached when a variant has not overridden this overload. It assigns no references, so on a fresh
// movement PostInitValidation would report the missing character.
Movement* Movement::Init(Character* c, std::vector<MovementVariable>&) {
    (void)c;
    Host::Log::Error("The Movement class shouldn't be initialised with movement data. Did you forget to override the Init method?");
    return this;
}

// Returns the first problem found, or no value when both references are set. An empty condition
// list passes, since it still counts as initialised.
std::optional<std::string> Movement::PostInitValidation() const {
    if (!character)
        return std::string("No character has been assigned after Init, if you don't call Movement.Init() you need to do this yourself.");
    if (!conditions)
        return std::string("Conditions not initialised after Init, if you don't call Movement.Init() you need to do this yourself.");
    return std::nullopt;
}

void Movement::AssignReferences(Character* c) {
    character = c;
    // Takes the list once; a condition added later is not consulted until this runs again.
    conditions = GetComponents<AdditionalCondition>();
}

// All conditions must agree. The first refusal ends the loop, so later conditions are not asked,
// and having no list counts as agreement.
bool Movement::CheckAdditionalConditions() {
    if (!conditions) return true;
    for (AdditionalCondition* cond : *conditions)
        if (!cond->CheckCondition(character, std::any(this))) return false;
    return true;
}

void Movement::ConditionsActivated() {
    if (!conditions) return;
    // The std::any holds exactly a Movement*, so a condition must cast it to that type and not to
    // a derived one.
    for (AdditionalCondition* cond : *conditions) cond->Activated(character, std::any(this));
}

// Counts rays of the wanted types that hit something and stops once enough are found. With
// requiredHits 2 and hits on rays 0 and 3, it returns true at ray 3. A requirement of 0 still
// needs one hit, because the count is tested only after a hit.
bool Movement::CheckSideCollisions(Character& c, int requiredHits, RaycastType types) {
    int hits = 0;
    const auto& rays = c.Colliders();
    for (size_t i = 0; i < rays.size(); ++i) {
        if (!BelongsTo(rays[i]->RaycastType(), types)) continue;
        if (c.GetClosestCollision(static_cast<int>(i)).collider && ++hits >= requiredHits) return true;
    }
    return false;
}

// ---- Wrapper

bool BaseMovementCore::MovementEnabled() const { return implementation ? implementation->Enabled() : Enabled(); }

void BaseMovementCore::MovementEnabled(bool on) {
    // The wrapper keeps its own flag as well, so a setting made before the variant exists can be
    // passed on in Init.
    Enabled(on);
    if (implementation) implementation->Enabled(on);
}

Movement* BaseMovementCore::Implementation() { return implementation.Get(); }

Movement* BaseMovementCore::Init(Character* c) {
    AssignReferences(c);
    // A missing type ends here with null, after the wrapper's own references have been assigned.
    if (!movementType) {
        Host::Log::Error("No movement type selected");
        return nullptr;
    }
    const std::string& name = *movementType;
    // The type is stored without its namespace: a value of X is looked up as Kinetra::X.
    const std::string className = "Kinetra::" + name;
    const Host::ClassInfo* info = Host::Registry::Find(className);
    if (!info || !info->factory) {
        Host::Log::Error("Provided class is not a Movement class: " + name);
        Host::Log::Error("Unable to create movement of type: " + name);
        return nullptr;
    }
    Host::Component* created = GameObject().AddComponent(className);
    // The registry can name any component, so the cast is what proves that the new one is a
    // movement.
    auto* m = dynamic_cast<Movement*>(created);
    if (!m) {
        // Removes a component of the wrong kind, which would otherwise stay on the object.
        if (created) Host::Engine::Get().Destroy(*created);
        Host::Log::Error("Unable to create movement of type: " + name);
        return nullptr;
    }
    implementation = m;
    // Carries over a wrapper disabled before Init; an enabled wrapper leaves the variant's flag
    // alone.
    if (!Enabled()) m->Enabled(false);
    // The settings go by reference, so a variant can alter the wrapper's own list. The caller gets
    // whatever the variant's Init returns.
    return m->Init(c, movementData);
}

bool BaseMovementCore::IsMovementDataDifferent(const std::vector<MovementVariable>* data) const {
    if (!data) return true; // exactly one of the two is missing: ours always exists
    // Also guards the loop below, which indexes both lists with the same i.
    if (data->size() != movementData.size()) return true;
    for (size_t i = 0; i < data->size(); ++i)
        if ((*data)[i].HashCode() != movementData[i].HashCode()) return true;
    return false;
}

// ---- Families

void GroundMovement::SnapToGround() {
    if (!character) return;
    // Starts at the look-ahead and shrinks to each accepted gap, so the nearest ground wins. With
    // a look-ahead of 0.3 and gaps of 0.2, 0.25 and 0.1, the second is passed over and the body
    // drops by 0.1.
    float limit = character->groundedLookAhead;
    bool found = false;
    float best = 0;
    const auto& rays = character->Colliders();
    for (size_t i = 0; i < rays.size(); ++i) {
        if (rays[i]->RaycastType() != RaycastType::FOOT) continue;
        Host::RaycastHit2D hit = character->GetClosestCollision(static_cast<int>(i));
        if (!hit.collider) continue;
        float gap = rays[i]->WorldExtent().y - hit.point.y;
        // Leaves the whole method, dropping a gap already found, because moving down would push
        // that foot deeper.
        if (gap < 0) return; // a foot is already inside the ground
        if (gap <= limit) {
            best = gap;
            limit = gap;
            found = true;
        }
    }
    // Without a foot hit in range the body is left where it is.
    if (found) character->Translate(0, -best, true);
}

void AirMovement::DoJump() { Host::Log::Error("DoJump is not supported by this air movement"); }

void AirMovement::DoOverridenJump(float, int) { Host::Log::Error("DoJumpOverride is not supported by this air movement"); }

void AirMovement::DoOverridenMove(bool moveInX, bool moveInY, float xInput, int runButton) {
    // Passes the analogue value along with its sign: -0.4 gives a direction of -1, and exactly 0
    // gives 0.
    if (moveInX) MoveInX(xInput, xInput > 0 ? 1 : (xInput < 0 ? -1 : 0), runButton);
    if (moveInY) MoveInY();
}

void AirMovement::MoveInX(float, int, int) {}

void AirMovement::AddGravityFlipHandler() {
    // Flippable gravity (area forces) hooks in here once it exists; plain gravity never flips.
}

void AirMovement::OnDestroy() { gravityFlipConnection.Disconnect(); }

} // namespace Kinetra
