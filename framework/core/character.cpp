/*
 * Runs a character's frame: turn it to the slope, choose the movement in control, let that move
 * it, resolve collisions and publish the animation state. OnCreate builds the rays, OnStart binds
 * components and movements, and FrameStep does nothing until Init has succeeded. Control is held
 * as indices into `movements`, so a change to that list must recompute them. Rays,
 * `currentCollisions` and `closestColliders` share one index, and the collision passes fill the
 * arrays that the later ladder, wall and slope checks read.
 */
#include "framework/core/character.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/movement/air_movement.hpp"
#include "framework/core/base_collisions.hpp"
#include "framework/core/movement/climb_movement.hpp"
#include "framework/core/movement/damage_movement.hpp"
#include "framework/core/movement/ground_movement.hpp"
#include "framework/core/movement/special_movement.hpp"
#include "framework/core/movement/wall_movement.hpp"
#include "framework/input/disabled_input.hpp"
#include "framework/core/gravity.hpp"
#include "framework/input/input.hpp"
#include "framework/level/level_manager.hpp"
#include "framework/platforms/platform.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/combat/basic_attacks.hpp"
#include "host/core/engine.hpp"
#include "host/core/layers.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(Character, "Kinetra::Character", HOST_ORDER(-100), HOST_FIELD(feetLookAhead), HOST_FIELD(sideLookAhead), HOST_FIELD(groundedLookAhead),
              HOST_FIELD(layerMask), HOST_FIELD(geometryLayerMask), HOST_FIELD(passthroughLayerMask),
              HOST_FIELD(fallSpeedForIgnoreHeadCollisions), HOST_FIELD(timeForFallState), HOST_FIELD(terminalVelocity),
              HOST_FIELD(calculateSlopes), HOST_FIELD(rotateToSlopes), HOST_FIELD(maxSlopeRotation), HOST_FIELD(rotationSpeed),
              HOST_FIELD(sideAngle), HOST_FIELD(groundedLeeway), HOST_FIELD(passthroughLeeway),
              HOST_FIELD(switchCollidersOnDirectionChange), HOST_FIELD(characterRotationType), HOST_FIELD(feetColliders),
              HOST_FIELD(leftColliders), HOST_FIELD(rightColliders), HOST_FIELD(headColliders),
              HOST_FIELD(detectLaddersByTag), HOST_FIELD(ladderLayerOrTagName), HOST_FIELD(input), HOST_FIELD(detectAllWalls),
              HOST_FIELD(detectWallsByTag), HOST_FIELD(wallLayerOrTagName));

namespace {
// Sets a flag for the length of a scope, whatever way the scope is left.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    // Sets the flag to false and not to its former value, so two nested scopes on one flag would
    // clear it too early.
    ~FlagScope() { flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
};
// The range test keeps the shift defined and makes a layer of -1 belong to no mask.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
// Brings an angle into -180..180 by whole turns, so a rotation takes the short way: 270 becomes
// -90.
float FoldAngle(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}
} // namespace

Character::Character() = default;
Character::~Character() = default;

// ---------------------------------------------------------------- rays

void Character::ReplaceRays() {
    // Copies a configured ray into a smart one. The smart rays' Length setter does nothing, so the
    // configured length has no effect on them. A ray without a transform of its own hangs on the
    // character's.
    auto copyInto = [&](const BasicRaycast& from, BasicRaycast& to, float lookAhead, RaycastType type) {
        to.Extent(from.Extent());
        to.Transform(from.Transform() ? from.Transform() : &Transform());
        to.Length(from.Length());
        to.LookAhead(lookAhead);
        to.RaycastType(type);
        to.Disabled(from.Disabled());
        // The character's mask replaces the ray's own, and setting it also sizes the hit buffer.
        to.LayerMask(layerMask);
    };
    feetRays.clear();
    leftRays.clear();
    rightRays.clear();
    headRays.clear();
    std::vector<const BasicRaycast*> feet;
    for (auto& r : feetColliders) feet.push_back(&r);
    // Orders the feet from left to right, because the slope code takes the first and last foot ray
    // as the two outer ones. Sorting pointers leaves the configured list in its own order.
    std::stable_sort(feet.begin(), feet.end(), [](const BasicRaycast* a, const BasicRaycast* b) { return a->Extent().x < b->Extent().x; });
    for (const BasicRaycast* r : feet) {
        auto ray = std::make_unique<NoAllocationSmartFeetcast>();
        copyInto(*r, *ray, feetLookAhead, RaycastType::FOOT);
        ray->Mob(this);
        feetRays.push_back(std::move(ray));
    }
    for (auto& r : leftColliders) {
        auto ray = std::make_unique<NoAllocationSmartSidecast>();
        copyInto(r, *ray, sideLookAhead, RaycastType::SIDE_LEFT);
        ray->Mob(this);
        leftRays.push_back(std::move(ray));
    }
    for (auto& r : rightColliders) {
        auto ray = std::make_unique<NoAllocationSmartSidecast>();
        copyInto(r, *ray, sideLookAhead, RaycastType::SIDE_RIGHT);
        ray->Mob(this);
        rightRays.push_back(std::move(ray));
    }
    for (auto& r : headColliders) {
        auto ray = std::make_unique<NoAllocationSmartHeadcast>();
        copyInto(r, *ray, sideLookAhead, RaycastType::HEAD);
        ray->Mob(this);
        headRays.push_back(std::move(ray));
    }
    // The cached pointers refer to rays destroyed by the clears above, so the list is rebuilt
    // before the arrays that share its index are sized from it.
    collidersBuilt = false;
    Colliders();
    currentCollisions.assign(colliders.size(), {});
    closestColliders.assign(colliders.size(), -1);
    passRays_.assign(colliders.size(), 0);
}

// Gathers plain pointers to rays that the four sets own. The order fixes each ray's index; with
// the feet first, index i in `feetRays` is also index i in `closestColliders`.
void Character::BuildColliders() {
    colliders.clear();
    for (auto* set : {&feetRays, &leftRays, &rightRays, &headRays})
        for (auto& r : *set) colliders.push_back(r.get());
    collidersBuilt = true;
}

// Casts the rays whose type belongs to the mask and stores their hits and closest hit. Rays
// outside the mask keep what an earlier pass left in the shared arrays.
void Character::DoBaseCollisionsForRaycastType(RaycastType mask) {
    const auto& rays = Colliders();
    // The rays of this pass, picked once: probed, cast together, then each collected and its
    // closest hit found in one go.
    if (passRays_.size() < rays.size()) passRays_.resize(rays.size());
    passRayCount_ = 0;
    passMask_ = mask;
    for (size_t i = 0; i < rays.size(); ++i)
        if (BelongsTo(rays[i]->RaycastType(), mask)) passRays_[passRayCount_++] = i;
    const RayBasis basis = RayBasis::Of(&Transform());
    rayBatch.Clear();
    for (size_t i : PassRays()) rays[i]->Probe(basis, rayBatch);
    // All probes must be in before the cast, and the cast must be done before any Collect. A pass
    // whose rays added no probes skips the cast; rays of the base form then cast on their own in
    // Collect.
    if (rayBatch.Size() > 0) rayBatch.Cast();
    for (size_t i : PassRays()) {
        // This is a view of the ray's own buffer, so it holds only until that ray casts again,
        // changes its layer mask or is replaced.
        currentCollisions[i] = rays[i]->Collect(rayBatch);
        UpdateClosestCollider(i, rays[i]->RaycastType());
    }
}

// Picks the closest hits anew from the hits already held, without casting.
void Character::UpdateClosestColliders(RaycastType mask) {
    const auto& rays = Colliders();
    for (size_t i = 0; i < rays.size(); ++i) {
        const RaycastType type = rays[i]->RaycastType();
        if (BelongsTo(type, mask)) UpdateClosestCollider(i, type);
    }
}

// Finds the hit with the smallest positive fraction and stores its index within the ray's hits, or
// -1. With fractions 0, 0.6 and 0.4 the result is 2; on a tie the earlier hit stays.
void Character::UpdateClosestCollider(size_t i, RaycastType type) {
    int best = -1;
    float bestFraction = 0;
    const auto hits = currentCollisions[i];
    for (size_t j = 0; j < hits.size(); ++j) {
        const auto& h = hits[j];
        if (!h.collider) continue;
        const int layer = h.collider->GameObject().Layer();
        // Feet alone may also land on passthrough layers; for side and head rays those layers do
        // not exist, which lets a character jump up through them.
        if (!InMask(layerMask, layer) && !(type == RaycastType::FOOT && InMask(passthroughLayerMask, layer))) continue;
        if (h.fraction > 0 && (best == -1 || h.fraction < bestFraction)) {
            best = static_cast<int>(j);
            bestFraction = h.fraction;
        }
    }
    closestColliders[i] = best;
    // Only ever raised here. FrameStep lowers it before the collision pass of each step.
    if (type == RaycastType::HEAD && best != -1) wouldHitHeadThisFrame = true;
}

Host::RaycastHit2D Character::GetClosestCollision(int index) {
    if (index < 0 || index >= static_cast<int>(closestColliders.size())) {
        Host::Log::Warning("Invalid collider index passed to GetClosestCollision");
        return {};
    }
    const int c = closestColliders[static_cast<size_t>(index)];
    const auto hits = currentCollisions[static_cast<size_t>(index)];
    // The stored index is checked against the present hits too, so a ray with no closest hit,
    // stored as -1, yields an empty hit.
    if (c < 0 || c >= static_cast<int>(hits.size())) return {};
    return hits[static_cast<size_t>(c)];
}

// Casts, corrects the position and then updates `grounded`, so the next ray type is resolved with
// the current state. `baseMovement` must exist; DoBaseCollisions tests it before coming here.
Host::Vector2 Character::ApplyBaseCollisionsForRaycastType(RaycastType type) {
    DoBaseCollisionsForRaycastType(type);
    Host::Vector2 correction = baseMovement->DoCollisions(type, geometryLayerMask, passthroughLayerMask);
    SetGrounded();
    return correction;
}

// Mirrors the rays when the character turns: a left ray at x = -0.5 becomes a right ray at 0.5.
// The rays keep their index and their set, so afterwards `leftRays` holds right-facing rays; code
// that needs a side must ask RaycastType, not the set. The foot rays then run from right to left.
void Character::SwitchColliders() {
    for (BasicRaycast* r : Colliders()) {
        Host::Vector2 e = r->Extent();
        r->Extent({-e.x, e.y});
        if (r->RaycastType() == RaycastType::SIDE_LEFT) r->RaycastType(RaycastType::SIDE_RIGHT);
        else if (r->RaycastType() == RaycastType::SIDE_RIGHT) r->RaycastType(RaycastType::SIDE_LEFT);
    }
}

bool Character::IsColliderIgnored(const Host::Collider2D* collider) const {
    return std::find(ignoredColliders.begin(), ignoredColliders.end(), collider) != ignoredColliders.end();
}

void Character::AddIgnoredCollider(const Host::Collider2D* c) {
    // Each collider is held at most once, however often it is added.
    if (!IsColliderIgnored(c)) ignoredColliders.push_back(c);
}

void Character::RemoveIgnoredCollider(const Host::Collider2D* c) {
    ignoredColliders.erase(std::remove(ignoredColliders.begin(), ignoredColliders.end(), c), ignoredColliders.end());
}

// Uses the first foot ray's local extent without the body's rotation, or the transform's own
// height when there are no foot rays.
float Character::BottomOfFeet() {
    float y = Transform().Position().y;
    return feetRays.empty() ? y : feetRays.front()->Extent().y + y;
}

// The maximum starts at 0, so the result is never left of the transform's x. As with LeftExtent,
// the extents are taken unrotated.
float Character::RightExtent() {
    float m = 0;
    for (BasicRaycast* r : Colliders())
        if (r->RaycastType() == RaycastType::SIDE_RIGHT) m = std::max(m, r->Extent().x);
    return m + Transform().Position().x;
}

float Character::LeftExtent() {
    float m = 0;
    for (BasicRaycast* r : Colliders())
        if (r->RaycastType() == RaycastType::SIDE_LEFT) m = std::min(m, r->Extent().x);
    return m + Transform().Position().x;
}

// ---------------------------------------------------------------- lifecycle

void Character::OnCreate() { ReplaceRays(); }

void Character::OnStart() { Init(); }

void Character::OnUpdate() { FrameStep(); }

// Logs and disables the component but does not leave the caller, so Init has to set its own
// `fatal` flag as well.
void Character::Abort(const char* text) {
    Host::Log::Error(text);
    Enabled(false);
}

// Binds the companions, movements and input. Faults are gathered in `fatal` instead of ending the
// method at the first one, and `initialised` is set only when there was none.
void Character::Init() {
    // 1. companions
    gravityComponent = GetComponent<Kinetra::Gravity>();
    if (gravityComponent) gravityComponent->Init(this);
    else Host::Log::Error("A character must have a Gravity");
    baseMovement = GetComponent<BaseCollisions>();
    if (baseMovement) baseMovement->Init(this);
    else Host::Log::Error("A character must have a BaseCollisions");

    // 2.-5. movements and the defaults of each family (the last member in list order)
    defaultGroundMovement = defaultAirMovement = defaultLadderMovement = defaultWallMovement = -1;
    defaultDamageMovement = defaultDeathMovement = defaultAttackMovement = -1;
    minimumWallColliders = 999;
    const std::vector<Movement*> found = GetComponentsInChildren<Movement>();
    movements.assign(found.size(), {});
    for (size_t i = 0; i < found.size(); ++i) movements[i].source = found[i];
    // With fewer than two movements none is initialised and the defaults stay at -1, so the checks
    // for default movements below turn this into a fatal error.
    if (movements.size() < 2) {
        Host::Log::Error("A character must have at least two Movements");
    } else {
        activeMovement = 0;
        // Claimed first, initialised last first: an Init that asks for a default finds the
        // ones after it ready, as it always has.
        ClaimDefaults();
        // Testing before the decrement lets an unsigned index count down to 0 without wrapping:
        // three movements are visited as 2, 1, 0.
        for (size_t i = movements.size(); i-- > 0;) InitMovement(movements[i]);
        UpdateListSummary();
    }
    movementsStale = false; // the variants the wrappers just created are in the list already

    // 6. a default that is missing, or whose variant could not be made, is fatal
    bool fatal = !gravityComponent || !baseMovement;
    if (!DefaultGroundMovement()) {
        Host::Log::Error("Major configuration error, aborting: A character must have a default ground movement");
        fatal = true;
    }
    if (!DefaultAirMovement()) {
        Host::Log::Error("Major configuration error, aborting: A character must have a default air movement");
        fatal = true;
    }

    // 7. layer names, and a disabled input placed among the children
    ladderLayerNumber = Host::Layers::NameToLayer(ladderLayerOrTagName);
    wallLayerNumber = Host::Layers::NameToLayer(wallLayerOrTagName);
    if (!disabledInput) disabledInput = GetComponentInChildren<DisabledInput>();

    // 8. input: looked for even after a fatal error, so every fault of the set-up is reported
    if (!input) {
        // An assigned input is kept as it is. Otherwise a single input is taken unless it is a
        // DisabledInput; among several, a MultiInput wins over a BufferedInput, and those over the
        // rest.
        auto inputs = Host::Engine::Get().FindObjectsOfType<Kinetra::Input>();
        auto isA = [](Kinetra::Input* in, const char* cls) {
            const Host::ClassInfo* info = Host::Registry::Find(cls);
            return info && in->Class().IsA(*info);
        };
        if (inputs.empty()) {
            Abort("Major configuration error, aborting: The character doesn't have an assigned Input and no Inputs could be found in the scene.");
            fatal = true;
        } else if (inputs.size() == 1) {
            if (isA(inputs[0], "Kinetra::DisabledInput")) {
                Abort("Major configuration error, aborting: The character doesn't have an assigned Input and only a DisabledInput could be found in the scene.");
                fatal = true;
            } else {
                input = inputs[0];
            }
        } else {
            Kinetra::Input* multi = nullptr;
            Kinetra::Input* buffered = nullptr;
            for (auto* in : inputs) {
                if (!multi && isA(in, "Kinetra::MultiInput")) multi = in;
                if (!buffered && isA(in, "Kinetra::BufferedInput")) buffered = in;
            }
            if (multi) input = multi;
            else if (buffered) input = buffered;
            else {
                input = isA(inputs[0], "Kinetra::DisabledInput") ? inputs[1] : inputs[0];
                Host::Log::Warning("The character doesn't have an assigned Input and multiple Inputs were found in the scene, using the first.");
            }
        }
    }

    // 9. records and start state
    animationEventArgs = AnimationEventArgs(Kinetra::AnimationState::NONE, Kinetra::AnimationState::NONE, std::nullopt);
    attackEventArgs = std::make_unique<AttackEventArgs>(this);
    // Index 0 stood in while the movements were initialised; from here the default ground movement
    // has control.
    activeMovement = defaultGroundMovement;
    // Without the slope calculation `slope` would not follow the ground, so turning the body to it
    // is switched off too.
    if (!calculateSlopes) rotateToSlopes = false;
    activeAttack = -1;
    ignoredColliders.clear();
    CreateNamedPropertiesDictionary();
    // Leaving `initialised` false keeps FrameStep idle even if something enables the component
    // again.
    if (fatal) {
        Enabled(false);
        return;
    }
    initialised = true;
}

// Stores what Init returns as the movement to run; for a wrapper that is its variant, not the
// wrapper itself. The family is read from that object, and later casts to BasicAttacks,
// WallMovement and the like rely on it matching the class.
void Character::InitMovement(MovementSlot& slot) {
    Movement* impl = slot.source->Init(this); // none when a wrapper could not create its variant
    slot.movement = impl;
    slot.family = impl ? impl->Family() : MovementFamily::OTHER;
    slot.combo = slot.family == MovementFamily::ATTACK && static_cast<BasicAttacks*>(impl)->CanStartDuringAttack();
}

// Walks the list from the end and lets the first claim stand, so the last member of a family
// becomes its default: with ground movements at 1 and 4 the default is 4.
void Character::ClaimDefaults() {
    defaultGroundMovement = defaultAirMovement = defaultLadderMovement = defaultWallMovement = -1;
    defaultDamageMovement = defaultDeathMovement = defaultAttackMovement = -1;
    for (int i = static_cast<int>(movements.size()) - 1; i >= 0; --i) {
        const MovementFamily family = movements[static_cast<size_t>(i)].source->Family(); // a wrapper claims by its own family
        auto claim = [&](int& index, bool member) {
            if (member && index == -1) index = i;
        };
        claim(defaultGroundMovement, family == MovementFamily::GROUND);
        claim(defaultAirMovement, family == MovementFamily::AIR);
        claim(defaultLadderMovement, family == MovementFamily::CLIMB);
        claim(defaultWallMovement, family == MovementFamily::WALL);
        // A death movement can also serve as the damage default. With damage at 2 and death at 5,
        // both defaults are 5.
        claim(defaultDamageMovement, family == MovementFamily::DAMAGE || family == MovementFamily::DEATH);
        claim(defaultDeathMovement, family == MovementFamily::DEATH);
        claim(defaultAttackMovement, family == MovementFamily::ATTACK);
    }
}

void Character::UpdateListSummary() {
    // The high start survives when there is no wall movement; otherwise the smallest requirement
    // among them is kept.
    minimumWallColliders = 999;
    hasAttacks = false;
    for (const MovementSlot& slot : movements) {
        // A slot whose variant could not be made has no movement, so its source answers instead.
        Movement* walled = slot.movement ? slot.movement.Get() : slot.source.Get();
        if (walled->Family() == MovementFamily::WALL)
            minimumWallColliders = std::min(minimumWallColliders, static_cast<WallMovement*>(walled)->RequiredColliders());
        hasAttacks = hasAttacks || slot.family == MovementFamily::ATTACK;
    }
}

// A movement on a child object belongs to the characters above it, so the walk goes up to the root
// and marks each one found. It only marks: the object may be in the middle of a change, and the
// rebuild waits for RefreshMovements.
void Character::MovementsChanged(Host::GameObject& object) {
    for (Host::Transform* t = &object.Transform(); t; t = t->Parent())
        for (const auto& c : t->GameObject().Components())
            if (auto* ch = dynamic_cast<Character*>(c.get()); ch && !ch->IsDestroying()) ch->movementsStale = true;
}

void Character::RefreshMovements() {
    // During a step the list must stay as it is, because its loops hold indices into it. The mark
    // is kept, so the rebuild happens at the next call outside a step.
    if (movementsStale && initialised && !stepping) RebuildMovements();
}

// Builds the list again from the component tree. Known movements keep their slot and are not
// initialised twice, newcomers are initialised, and the indices for control are found again from
// pointers.
void Character::RebuildMovements() {
    // Taken as pointers before the list changes, because an index into the old list means nothing
    // in the new one.
    Movement* const active = ActiveMovement(); // none when it is the one that went
    Movement* const attack = MovementAt(activeAttack);

    // Inactive objects count too: a movement stays in the list while its object is switched off,
    // as it did before anything changed.
    const std::vector<Movement*> found = GetComponentsInChildren<Movement>(true);
    std::vector<MovementSlot> next;
    next.reserve(found.size());
    for (Movement* m : found) {
        auto known = std::find_if(movements.begin(), movements.end(), [m](const MovementSlot& s) { return s.source == m; });
        if (known != movements.end()) {
            if (known->movement) next.push_back(*known); // a wrapper whose variant is gone has nothing to run
            continue;
        }
        // Joins: a movement that no character has initialised, on an active object. A wrapper's
        // variant runs through its wrapper's entry; one on an object that was never active joins
        // when its creation hook runs.
        const bool variant =
            std::any_of(found.begin(), found.end(), [m](Movement* w) { return w != m && w->Implementation() == m; });
        if (variant || m->character || !m->GameObject().ActiveInHierarchy()) continue;
        next.emplace_back().source = m;
    }
    movements.swap(next);

    // Gives the new position of a movement, or -1 for a null pointer or one that has left the
    // list.
    auto indexOf = [&](const Movement* m) {
        for (size_t i = 0; m && i < movements.size(); ++i)
            if (movements[i].movement == m) return static_cast<int>(i);
        return -1;
    };
    auto place = [&] {
        ClaimDefaults();
        activeMovement = indexOf(active);
        activeAttack = indexOf(attack);
    };
    place(); // so the newcomers' Init sees this list's defaults and movement in control
    // Only newcomers have an empty movement here, since slots without one were not carried over.
    for (size_t i = movements.size(); i-- > 0;)
        if (!movements[i].movement) InitMovement(movements[i]);
    // Removing entries shifts the ones behind them, so the defaults and the active indices have to
    // be worked out once more.
    if (std::erase_if(movements, [](const MovementSlot& s) { return !s.movement; }) > 0) place(); // failed wrappers stay out
    UpdateListSummary();
    movementsStale = false; // variants created just now are in the list already

    if (!DefaultGroundMovement()) Host::Log::Warning("The character has no ground movement left");
    if (!DefaultAirMovement()) Host::Log::Warning("The character has no air movement left");
    // The movement in control has gone. If no default exists either, the index stays -1 and
    // FrameStep returns early.
    if (activeMovement == -1) TakeDefaultControl(PreferredDefault());
}

int Character::PreferredDefault() const {
    // Standing needs more than ground contact: a character that is grounded but moving up, as in
    // the first frame of a jump, belongs to the air movement.
    const bool standing = grounded && velocity.y <= 0;
    const int first = standing ? defaultGroundMovement : defaultAirMovement;
    const int second = standing ? defaultAirMovement : defaultGroundMovement;
    // Uses the second choice only when the first is missing and the second is there, so the result
    // may still name no movement.
    return MovementAt(first) || !MovementAt(second) ? first : second;
}

// Hands control to a default and leaves any ladder. It does not tell the old movement, so a caller
// replacing a live one must send LosingControl first. An index without a movement changes nothing.
void Character::TakeDefaultControl(int index) {
    Movement* next = MovementAt(index);
    if (!next) return;
    next->GainControl();
    activeMovement = index;
    if (next->OverrideState()) AddAnimationOverride(next->OverrideState());
    onLadder = false;
}

// ---------------------------------------------------------------- frame

void Character::FrameStep() {
    if (!initialised || TimeManager::Paused()) return;
    // An empty handle in control means a movement went without its destruction hook telling us.
    if (activeMovement != -1 && !ActiveMovement()) movementsStale = true;
    RefreshMovements();
    if (!ActiveMovement()) return;
    const FlagScope inStep(stepping); // hooks that call back into the character see a steady list
    // These are stored as the previous values only at the end, so throughout the step
    // `previousVelocity` still belongs to the step before.
    const Host::Vector2 rememberedVelocity = velocity;
    const float rememberedPreviousRotation = previousRotation;
    previousRotation = SlopeTargetRotation();

    // Even with slope rotation off, a tilted body is turned back to upright. Under flipped gravity
    // it is left alone, as its upright rotation is not 0.
    if (ActiveMovement()->ShouldDoRotations() && (rotateToSlopes || (Transform().Rotation() != 0 && !IsGravityFlipped())))
        DoRotation();
    TransitionMovementControl();
    // The transition runs hooks of movements and platforms, which may have removed the movement in
    // control, so it is looked up again.
    if (!ActiveMovement()) return;
    ActiveMovement()->DoMove();
    friction = -1;
    wouldHitHeadThisFrame = false;

    // Read after DoMove, and once, so the collisions and the gravity test below agree on the mask.
    const RaycastType mask = ActiveMovement()->ShouldDoBaseCollisions();
    DoBaseCollisions(mask);
    // Gravity acts once per step. With foot collisions DoBaseCollisions applies it just before the
    // head and feet are resolved; this line covers movements without them.
    if (!RaycastTypeExtensions::Contains(mask, RaycastType::FOOT) && ActiveMovement()->ShouldApplyGravity() && gravityComponent)
        gravityComponent->ApplyGravity();
    if (FamilyAt(activeMovement) == MovementFamily::GROUND) {
        auto* ground = static_cast<GroundMovement*>(ActiveMovement());
        if (ground->SupportsSlidingOnSlopes()) ground->ApplySlopeForce();
    }

    // A facing of 0 is not remembered, so the comparison is with the last real direction. For
    // facings 1, 0, -1 the rays are mirrored once, at the -1.
    const int facing = FacingDirection();
    if (switchCollidersOnDirectionChange && facing != 0 && currentFacingDirection != 0 && facing != currentFacingDirection)
        SwitchColliders();
    if (facing != 0) currentFacingDirection = facing;

    CheckForLadder();
    // A ladder goes before a wall: while one is found, the current wall keeps its last value.
    if (!currentLadder) UpdateCurrentWall();
    SetGrounded();
    if (calculateSlopes && ActiveMovement()->ShouldDoRotations()) CalculateTargetRotation();

    // The side rays raised this to the steepest slope they refused. It is cleared for the next
    // step, so PostCollisionDoMove already sees -1.
    ignoredSlope = -1;
    ActiveMovement()->PostCollisionDoMove();

    // A forced state is published for as long as time remains. With 0.1 left and frames of 0.04 it
    // lasts three steps, through 0.06 and 0.02, and is released when the time drops below zero.
    if (forcedAnimationState != Kinetra::AnimationState::NONE && forcedAnimationTime > 0) {
        forcedAnimationTime -= TimeManager::FrameTime();
        AnimationState(forcedAnimationState);
        if (forcedAnimationTime <= 0) forcedAnimationState = Kinetra::AnimationState::NONE;
    } else if (Movement* source = ActiveMovement()) {
        BasicAttacks* attack = RunningAttack();
        // An attack may run beside the movement in control; if it wants to, it supplies the
        // animation instead.
        if (attack && attack->WantsToSetAnimationState()) source = attack;
        // Must be set before the state, because the state's setter passes this priority on in its
        // event.
        animationPriority = source->AnimationPriority();
        AnimationState(source->AnimationState());
    }
    previousVelocity = rememberedVelocity;
    previousRotationProperty = rememberedPreviousRotation;
}

void Character::SetGrounded() {
    Movement* active = ActiveMovement();
    if (!active) return;
    // While the active movement uses foot collisions, the result of the foot rays decides;
    // otherwise the movement says for itself whether it is grounded.
    grounded = RaycastTypeExtensions::Contains(active->ShouldDoBaseCollisions(), RaycastType::FOOT)
                   ? (baseMovement && baseMovement->IsGrounded())
                   : active->IsGrounded();
    // This runs after every resolved ray type as well as once in the frame step: the timers
    // take this frame's time at most once after their last reset.
    const uint64_t frame = Host::Engine::Get().FrameCount();
    if (frame != timersFrame) {
        timersFrame = frame;
        timerAdded = 0;
    }
    const float dt = TimeManager::FrameTime();
    constexpr uint8_t kGrounded = 1, kGroundedOrLadder = 2, kFalling = 4;
    // Within one frame the bit stops a second addition, and a reset clears the bit. With dt =
    // 0.02, calls that find air, ground, air, air leave the timer at 0.02, 0, 0.02, 0.02.
    auto advance = [&](float& timer, uint8_t bit) {
        if (!(timerAdded & bit)) {
            timer += dt;
            timerAdded |= bit;
        }
    };
    auto reset = [&](float& timer, uint8_t bit) {
        timer = 0;
        timerAdded &= static_cast<uint8_t>(~bit);
    };
    if (grounded) {
        reset(timeSinceGrounded, kGrounded);
        reset(timeSinceGroundedOrOnLadder, kGroundedOrLadder);
    } else {
        advance(timeSinceGrounded, kGrounded);
        // On a ladder the first timer runs on while this one is held at 0, so the two differ only
        // there.
        if (onLadder) reset(timeSinceGroundedOrOnLadder, kGroundedOrLadder);
        else advance(timeSinceGroundedOrOnLadder, kGroundedOrLadder);
    }
    if (velocity.y < 0) advance(timeFalling, kFalling);
    else reset(timeFalling, kFalling);
}

BasicAttacks* Character::RunningAttack() const { return AttackAt(activeAttack); }

// The family test is what makes the cast valid. A null result covers both an index of another
// family and a movement that has gone.
BasicAttacks* Character::AttackAt(int index) const {
    return FamilyAt(index) == MovementFamily::ATTACK ? static_cast<BasicAttacks*>(MovementAt(index)) : nullptr;
}

DamageMovement* Character::DamageAt(int index) const {
    const MovementFamily family = FamilyAt(index);
    return family == MovementFamily::DAMAGE || family == MovementFamily::DEATH ? static_cast<DamageMovement*>(MovementAt(index))
                                                                                : nullptr;
}

// Whether a movement may be considered for control. Beyond its own conditions, the platforms the
// character touches, rides or stands on can each veto it.
bool Character::MovementEligible(Movement* m, bool attackPass, Kinetra::Platform* wallPlatform) {
    if (!m || !m->Enabled() || !m->CheckAdditionalConditions()) return false;
    // The wall's platform has no say over attacks, only over the other movements.
    if (!attackPass && wallPlatform && wallPlatform->SkipMovement(this, m)) return false;
    if (Kinetra::Platform* p = parentPlatform.Get(); p && p->SkipMovement(this, m)) return false;
    // A platform that is both ridden and stood on was asked on the line before, so it is not asked
    // again.
    if (Kinetra::Platform* s = stoodOnPlatform.Get(); s && s != parentPlatform.Get() && s->SkipMovement(this, m)) return false;
    return true;
}

// Hands control on in two passes over the list. The first starts an attack; the second gives
// control to the first movement in list order that wants it, so the order of the list is the
// priority. If none asks, the default for ground or air takes over.
void Character::TransitionMovementControl() {
    Kinetra::Platform* wallPlatform = currentWall ? currentWall->GetComponent<Kinetra::Platform>() : nullptr;
    const int count = static_cast<int>(movements.size());
    // Tells the old movement it is losing control, but not when it keeps it. It reads
    // `activeMovement`, so it must run before that index is changed.
    auto losing = [&](int newIndex) {
        if (Movement* old = MovementAt(activeMovement); old && activeMovement != newIndex) old->LosingControl();
    };

    // Attacks first: at most one starts per frame; during a running attack only a combo may start.
    bool started = !hasAttacks;
    for (int i = 0; i < count && !started; ++i) {
        BasicAttacks* attack = AttackAt(i);
        if (!attack || !MovementEligible(attack, true, wallPlatform)) continue;
        if (activeAttack != -1 && !movements[static_cast<size_t>(i)].combo) continue;
        if (!attack->WantsAttack()) continue;
        // Set before Attack is called, so a second attack cannot start this frame whatever Attack
        // returns.
        started = true;
        // True means the attack also takes over movement, and the transition ends here. False lets
        // it run beside the movement in control, so the second pass still follows.
        if (attack->Attack()) {
            losing(i);
            activeMovement = i;
            activeAttack = i;
            attack->ConditionsActivated();
            return;
        }
        activeAttack = i;
        if (attack->OverrideState()) AddAnimationOverride(attack->OverrideState());
        OnAttackStarted();
    }

    // Tested after the attacks, so a movement that insists on control does not stop an attack from
    // starting beside it.
    if (Movement* active = ActiveMovement(); active && active->Enabled() && active->ForceMaintainControl()) return;

    // Read after the attack pass, so an attack started just now already blocks movements in this
    // frame.
    BasicAttacks* running = RunningAttack();
    for (int i = 0; i < count; ++i) {
        Movement* m = MovementAt(i);
        if (!MovementEligible(m, false, wallPlatform)) continue;
        const bool isActive = i == activeMovement;
        switch (FamilyAt(i)) {
        case MovementFamily::SPECIAL: {
            auto* special = static_cast<SpecialMovement*>(m);
            if (!(running && running->BlockSpecial()) && special->WantsSpecialMove()) {
                if (isActive) return;
                // The move starts before the old movement hears LosingControl; climbing and wall
                // clinging do it the other way round.
                special->DoSpecialMove();
                losing(i);
                special->ConditionsActivated();
                activeMovement = i;
                return;
            }
            break;
        }
        case MovementFamily::CLIMB: {
            auto* climb = static_cast<ClimbMovement*>(m);
            if (!(running && running->BlockClimb()) && currentLadder && climb->WantsClimb()) {
                // Set even when climbing is already active, which keeps the flag true for as long
                // as the ladder is wanted.
                onLadder = true;
                if (isActive) return;
                losing(i);
                climb->GainControl();
                climb->ConditionsActivated();
                activeMovement = i;
                return;
            }
            break;
        }
        case MovementFamily::WALL: {
            auto* wall = static_cast<WallMovement*>(m);
            if (!(running && running->BlockWall()) && wall->WantsCling()) {
                if (isActive) return;
                losing(i);
                wall->DoCling();
                wall->ConditionsActivated();
                activeMovement = i;
                return;
            }
            break;
        }
        case MovementFamily::AIR: {
            auto* air = static_cast<AirMovement*>(m);
            // A jump is carried out even when this movement is already in control, so it can jump
            // again in the air. In that case nothing is lost or newly activated.
            if (!(running && running->BlockJump()) && air->WantsJump()) {
                if (!isActive) {
                    losing(i);
                    air->ConditionsActivated();
                }
                air->DoJump();
                activeMovement = i;
                return;
            }
            if (air->WantsAirControl()) {
                if (isActive) return;
                losing(i);
                air->GainControl();
                activeMovement = i;
                return;
            }
            break;
        }
        case MovementFamily::GROUND: {
            auto* ground = static_cast<GroundMovement*>(m);
            if (ground->WantsGroundControl()) {
                if (isActive) return;
                losing(i);
                ground->GainControl();
                ground->ConditionsActivated();
                activeMovement = i;
                return;
            }
            break;
        }
        default: // damage, death, attacks and others take control only by their own entry points
            break;
        }
    }

    const int fallback = PreferredDefault();
    // Nothing to do when the default is already in control. If there is no default at all, the
    // current movement keeps control.
    if (fallback == activeMovement || !MovementAt(fallback)) return;
    losing(fallback);
    TakeDefaultControl(fallback);
}

// Resolves the ray types in an order that depends on the motion: the side moved toward, then
// gravity, head and feet, then the remaining side. With v.x = -3 the left goes first and the right
// last; with v.x = 0 both sides follow the feet.
void Character::DoBaseCollisions(RaycastType mask) {
    if (mask == RaycastType::NONE || !baseMovement) return;
    // A copy, because a correction may change the velocity on the way. If a left wall stopped the
    // body and the live value were tested, the left rays would be resolved a second time at the
    // end.
    const Host::Vector2 v = velocity;
    using RT = RaycastType;
    auto has = [&](RT t) { return RaycastTypeExtensions::Contains(mask, t); };
    if (has(RT::SIDE_LEFT) && v.x < 0) ApplyBaseCollisionsForRaycastType(RT::SIDE_LEFT);
    if (has(RT::SIDE_RIGHT) && v.x > 0) ApplyBaseCollisionsForRaycastType(RT::SIDE_RIGHT);
    if (has(RT::FOOT) && ActiveMovement()->ShouldApplyGravity() && gravityComponent) gravityComponent->ApplyGravity();
    if (has(RT::HEAD)) {
        // A character falling faster than the threshold is not pushed by what is above it, unless
        // it hangs from a platform by its head.
        if (v.y >= fallSpeedForIgnoreHeadCollisions || (parentPlatform && parentRaycastType == RT::HEAD))
            ApplyBaseCollisionsForRaycastType(RT::HEAD);
        else
            DoBaseCollisionsForRaycastType(RT::HEAD); // sensed only
    }
    if (has(RT::FOOT)) ApplyBaseCollisionsForRaycastType(RT::FOOT);
    if (has(RT::SIDE_LEFT) && v.x >= 0) ApplyBaseCollisionsForRaycastType(RT::SIDE_LEFT);
    if (has(RT::SIDE_RIGHT) && v.x <= 0) ApplyBaseCollisionsForRaycastType(RT::SIDE_RIGHT);
}

// ---------------------------------------------------------------- ladders, walls, slopes

const char* CharacterRotationTypeExtensions::GetDescription(CharacterRotationType type) {
    switch (type) {
    case CharacterRotationType::TRANSFORM_TO_AVERAGE: return "Rotate about the characters transform and rotate to the average position.";
    case CharacterRotationType::COLLIDING_TO_AVERAGE:
        return "Rotate around the middle of the colliding feet and rotate to the average position. Default.";
    case CharacterRotationType::MIDDLE_TO_AVERAGE: return "Rotate about the middle of the feet and rotate to the average position.";
    }
    return "No information available.";
}

// Takes the first hit, in ray order, that matches the ladder's tag or layer, and clears the ladder
// when none does. Without a ladder movement the field is left untouched.
void Character::CheckForLadder() {
    if (defaultLadderMovement == -1) return;
    const auto& rays = Colliders();
    for (size_t i = 0; i < rays.size(); ++i)
        for (const auto& h : currentCollisions[i]) {
            if (!h.collider) continue;
            const Host::GameObject& o = h.collider->GameObject();
            if (detectLaddersByTag ? o.Tag() == ladderLayerOrTagName : o.Layer() == ladderLayerNumber) {
                currentLadder = h.collider.Get();
                return;
            }
        }
    currentLadder.Reset();
}

// Looks for a wall on the faced side, then on the other, using hits already gathered. A side
// counts only with at least `minimumWallColliders` hits, the lowest number that any wall movement
// asks for.
void Character::UpdateCurrentWall() {
    if (defaultWallMovement == -1) return;
    const auto& rays = Colliders();
    auto pass = [&](RaycastType side, Host::Collider2D*& wall, int& wallRay, int& count) {
        wall = nullptr;
        wallRay = -1;
        count = 0;
        for (size_t i = 0; i < rays.size(); ++i) {
            if (rays[i]->RaycastType() != side) continue;
            for (const auto& h : currentCollisions[i]) {
                if (!h.collider) continue;
                const Host::GameObject& o = h.collider->GameObject();
                if (!InMask(geometryLayerMask, o.Layer())) continue;
                const bool isWall = detectAllWalls || (detectWallsByTag ? o.Tag() == wallLayerOrTagName : o.Layer() == wallLayerNumber);
                if (!isWall) continue;
                // Counts hits, not rays, so one ray that meets walls on two layers adds two.
                ++count;
                // Of several walls the one met by the highest ray is kept. Testing `wall` first
                // protects the lookup, since `wallRay` is -1 until a wall is found.
                if (!wall || rays[i]->WorldExtent().y > rays[static_cast<size_t>(wallRay)]->WorldExtent().y) {
                    wall = h.collider.Get();
                    wallRay = static_cast<int>(i);
                }
            }
        }
    };
    const RaycastType first = LastFacedDirection() == -1 ? RaycastType::SIDE_LEFT : RaycastType::SIDE_RIGHT;
    const RaycastType second = first == RaycastType::SIDE_LEFT ? RaycastType::SIDE_RIGHT : RaycastType::SIDE_LEFT;
    Host::Collider2D* wall = nullptr;
    int wallRay = -1, count = 0;
    pass(first, wall, wallRay, count);
    // The second pass starts from nothing and replaces the first result. With a minimum of 2, one
    // hit on the faced side and three on the other, the other side becomes the wall.
    if (!wall || count < minimumWallColliders) pass(second, wall, wallRay, count);
    if (!wall || count < minimumWallColliders) {
        currentWall.Reset();
        currentWallCollider = -1;
        currentWallColliderCount = 0;
    } else {
        currentWall = wall;
        currentWallCollider = wallRay;
        currentWallColliderCount = count;
    }
}

// Works out the ground's angle from the closest hits of the outer feet and, when both are valid,
// of the feet between them. The result goes into `slope`, and `rotationPoint` names the foot to
// turn about. The body itself is not turned here but by DoRotation in the next step.
void Character::CalculateTargetRotation() {
    Movement* active = ActiveMovement();
    if (active && RaycastTypeExtensions::Contains(active->ShouldDoBaseCollisions(), RaycastType::FOOT) && baseMovement) {
        // The feet were resolved in this step, so their chosen hits are reused. Both arrays list
        // the feet first, so the indices match.
        for (size_t i = 0; i < feetRays.size() && i < baseMovement->closestColliders.size(); ++i)
            closestColliders[i] = baseMovement->closestColliders[i];
    } else {
        // The active movement has no foot collisions, so the foot rays are cast now, only to sense
        // the ground.
        DoBaseCollisionsForRaycastType(RaycastType::FOOT);
    }
    const int feet = FootCount();
    if (feet == 0) return;
    auto angleOf = [&](int i, bool& onSurface) {
        Host::RaycastHit2D h = GetClosestCollision(i);
        onSurface = false;
        if (!h.collider) return 0.0f;
        const int layer = h.collider->GameObject().Layer();
        // A passthrough surface counts as ground only while the character is not moving up through
        // it.
        onSurface = InMask(geometryLayerMask, layer) || (InMask(passthroughLayerMask, layer) && velocity.y <= 0);
        // The arguments are swapped on purpose to measure from the upward direction: normal (0, 1)
        // gives 0, (0.5, 0.866) gives 30 and (0, -1) gives 180.
        return std::atan2(h.normal.x, h.normal.y) * Host::Mathf::Rad2Deg;
    };
    bool firstOn = false, lastOn = false;
    float a0 = angleOf(0, firstOn);
    float a1 = angleOf(feet - 1, lastOn);
    const bool firstValid = firstOn && std::fabs(a0) <= maxSlopeRotation;
    const bool lastValid = lastOn && std::fabs(a1) <= maxSlopeRotation;
    if (firstValid && lastValid) {
        if (Host::Mathf::Approximately(a0, a1)) {
            slope = a0;
            timeSinceSlope = 0;
        } else {
            // 180 and -180 are the same direction, but not in an average. For a0 = -170 and a1 =
            // 180 the mean would be 5; with a1 turned to -180 it is -175.
            if (a1 == 180 && a0 < 0) a1 = -180;
            else if (a1 == -180 && a0 >= 0) a1 = 180;
            if (a0 == 180 && a1 < 0) a0 = -180;
            else if (a0 == -180 && a1 >= 0) a0 = 180;
            // The two outer feet are in the sum from the start, hence the count of 2. Outer angles
            // 10 and 30 with one inner foot at 20 give 60 / 3 = 20.
            float sum = a0 + a1;
            int n = 2;
            for (int i = 1; i < feet - 1; ++i) {
                Host::RaycastHit2D h = GetClosestCollision(i);
                if (!h.collider) continue;
                const int layer = h.collider->GameObject().Layer();
                if (!InMask(geometryLayerMask, layer) && !InMask(passthroughLayerMask, layer)) continue;
                float a = std::atan2(h.normal.x, h.normal.y) * Host::Mathf::Rad2Deg;
                // An inner foot over a surface that is too steep is left out and does not spoil
                // the average.
                if (!(std::fabs(a) < maxSlopeRotation)) continue;
                if (a == -180 || (a == 180 && (a0 < 0 || a1 < 0))) a = (a0 >= 0 || a1 >= 0) ? 180.0f : -180.0f;
                sum += a;
                ++n;
            }
            slope = sum / static_cast<float>(n);
        }
        // No single foot carries the body, so DoRotation uses the middle of the feet.
        rotationPoint = -1;
    } else if (lastValid) {
        // Only the last foot stands on a usable slope: its angle is taken whole, and the body
        // turns about that foot so it stays in place.
        slope = a1;
        timeSinceSlope = 0;
        rotationPoint = feet - 1;
    } else if (firstValid) {
        slope = a0;
        timeSinceSlope = 0;
        rotationPoint = 0;
    } else {
        // No foot is on a usable slope, so the target becomes upright, which is 180 under flipped
        // gravity.
        timeSinceSlope += TimeManager::FrameTime();
        slope = IsGravityFlipped() ? 180.0f : 0.0f;
    }
}

void Character::DoRotation() {
    const float current = SlopeActualRotation();
    // A positive slope leans right, while a positive rotation turns left, hence the minus. Folding
    // takes the short way: from -170 to a target of 170 the difference of 340 becomes -20.
    float change = FoldAngle((rotateToSlopes ? -slope : 0.0f) - current);
    Host::Vector2 pivot = Transform().Position().XY();
    if (!feetRays.empty()) {
        const Host::Vector2 mid = (feetRays.front()->WorldExtent() + feetRays.back()->WorldExtent()) * 0.5f;
        // With a single foot on the slope this type turns about that foot, otherwise about the
        // middle of the outer feet. The third type, or a body without foot rays, turns about the
        // transform.
        if (characterRotationType == CharacterRotationType::COLLIDING_TO_AVERAGE)
            pivot = rotationPoint != -1 ? feetRays[static_cast<size_t>(rotationPoint)]->WorldExtent() : mid;
        else if (characterRotationType == CharacterRotationType::MIDDLE_TO_AVERAGE)
            pivot = mid;
    }
    // Limits the turn per frame: a speed of 180 with a frame of 0.02 allows 3.6 degrees, and the
    // rest follows in later steps.
    const float limit = rotationSpeed * TimeManager::FrameTime();
    change = std::clamp(change, -limit, limit);
    if (change == 0) return;
    Host::Transform& t = Transform();
    // Turning about a pivot away from the transform also moves the transform: its offset is
    // rotated and added back to the pivot. An offset of (0, 1) turned by 90 degrees becomes (-1,
    // 0).
    Host::Vector2 offset = t.Position().XY() - pivot;
    Host::Vector2 rotated = Host::Rotate(offset, change);
    Host::Vector3 p = t.Position();
    t.Position({pivot.x + rotated.x, pivot.y + rotated.y, p.z});
    t.Rotation(t.Rotation() + change);
}

// ---------------------------------------------------------------- properties and operations

void Character::AnimationState(Kinetra::AnimationState state) {
    if (state == animationState) return;
    // Short hops and small steps do not show as falling: until the character has been off the
    // ground long enough the old state stays, and the next step asks again.
    if ((state == Kinetra::AnimationState::AIRBORNE || state == Kinetra::AnimationState::FALL) && !(timeSinceGrounded > timeForFallState))
        return;
    // Raised before the field changes, so handlers run while `animationState` still holds the old
    // state.
    OnChangeAnimationState(state, animationState, animationPriority);
    animationState = state;
}

int Character::FacingDirection() const {
    Movement* m = ActiveMovement();
    return m ? m->FacingDirection() : 0;
}

// Never returns 0, so callers can always pick a side: first the movement's facing, then the last
// remembered one, then right.
int Character::LastFacedDirection() const {
    Movement* m = ActiveMovement();
    if (!m) return 1;
    if (int f = m->FacingDirection(); f != 0) return f;
    return currentFacingDirection != 0 ? currentFacingDirection : 1;
}

float Character::SlopeActualRotation() const {
    float r = Transform().Rotation();
    return r > 180 ? r - 360 : r;
}

// Keeps the largest value reported since FrameStep last set it to -1. Side rays report here when
// they refuse a surface as too flat.
void Character::IgnoredSlope(float value) { ignoredSlope = std::max(ignoredSlope, value); }

// Stays true for a short while after leaving the ground. With a leeway of 0.1 a jump still counts
// as grounded 0.06 seconds past an edge.
bool Character::Grounded() const { return grounded || timeSinceGrounded < groundedLeeway; }

float Character::DefaultGravity() const { return gravityComponent ? gravityComponent->Value() : -9.8f; }

// A movement that leaves gravity to the framework gets the default value; one that handles it
// alone reports its own.
float Character::Gravity() const {
    Movement* m = ActiveMovement();
    if (!m || m->ShouldApplyGravity()) return DefaultGravity();
    return m->CurrentGravity();
}

bool Character::IsGravityFlipped() const { return gravityComponent && gravityComponent->IsGravityFlipped(); }

Kinetra::VelocityType Character::VelocityType() const {
    Movement* m = ActiveMovement();
    return m ? m->VelocityType() : Kinetra::VelocityType::RELATIVE_X_WORLD_Y;
}

void Character::SetVelocityX(float x) { velocity.x = x; }

// Terminal velocity is a negative lower bound: with -15, a request for -20 becomes -15. Upward
// speed is not limited.
void Character::SetVelocityY(float y) { velocity.y = std::max(y, terminalVelocity); }

void Character::AddVelocity(float x, float y, bool velocityIsInWorldSpace) {
    Host::Vector2 d{x, y};
    // With the flag set, the amount is turned by the body's rotation before it is added: (1, 0) at
    // 90 degrees becomes (0, 1).
    if (velocityIsInWorldSpace) d = Host::Rotate(d, Transform().Rotation());
    velocity += d;
    if (velocity.y < terminalVelocity) velocity.y = terminalVelocity;
}

void Character::Translate(float x, float y, bool applyTransformsInWorldSpace) {
    if (applyTransformsInWorldSpace) {
        // Under flipped gravity a positive y moves the character down in the world, which is away
        // from its feet.
        if (IsGravityFlipped()) y = -y;
        Transform().Translate({x, y, 0}, Host::Space::World);
    } else {
        Transform().Translate({x, y, 0}, Host::Space::Self);
    }
}

void Character::ParentPlatform(Kinetra::Platform* platform) {
    if (!platform) {
        // The platform is told while `parentPlatform` still points to it; the links are cut
        // afterwards.
        if (Kinetra::Platform* old = parentPlatform.Get()) old->UnParent(this);
        Transform().SetParent(nullptr);
        parentPlatform.Reset();
        parentTransform.Reset();
        return;
    }
    // Riding the same platform already, so it is not told a second time.
    if (platform == parentPlatform.Get()) return;
    // made to ride another platform: the one it leaves hears of it first
    if (Kinetra::Platform* old = parentPlatform.Get()) old->UnParent(this);
    parentPlatform = platform;
    parentTransform = &platform->Transform();
    Transform().SetParent(&platform->Transform());
    // Told last, so the platform finds the character fully attached.
    platform->Parent(this);
}

void Character::OverrideState(const std::optional<std::string>& state) {
    if (state == overrideState) return;
    overrideState = state;
    OnChangeAnimationState();
}

void Character::OnChangeAnimationState() {
    if (!ChangeAnimationState.HasHandlers()) return;
    // One argument object serves all these events and is overwritten by the next, so a handler
    // that needs the values later has to copy them.
    animationEventArgs.UpdateAnimationOverrideState(overrideState);
    ChangeAnimationState.Raise(this, animationEventArgs);
}

void Character::OnChangeAnimationState(Kinetra::AnimationState state, Kinetra::AnimationState previousState) {
    OnChangeAnimationState(state, previousState, 0);
}

void Character::OnChangeAnimationState(Kinetra::AnimationState state, Kinetra::AnimationState previousState, int priority) {
    if (!ChangeAnimationState.HasHandlers()) return;
    animationEventArgs.UpdateAnimationEventArgs(state, previousState, overrideState, priority);
    ChangeAnimationState.Raise(this, animationEventArgs);
}

void Character::ForceAnimation(Kinetra::AnimationState state, float minimumTime) {
    forcedAnimationState = state;
    // FrameStep honours a forced state only while the time is above zero, so a zero or negative
    // time forces nothing.
    forcedAnimationTime = std::max(0.0f, minimumTime);
}

void Character::AddAnimationOverride(const std::optional<std::string>& state) {
    if (state) OverrideState(state);
}

void Character::RemoveAnimationOverride(const std::string& state) {
    // An empty name removes whatever override is set; any other name removes only itself, so one
    // movement cannot clear another's.
    if (state.empty() || (overrideState && *overrideState == state)) OverrideState(std::nullopt);
}


// ---------------------------------------------------------------- events, damage and attacks

bool Character::IsAttacking() const {
    BasicAttacks* a = RunningAttack();
    return a && a->IsAttacking();
}

float Character::AttackNormalisedTime() const {
    BasicAttacks* a = RunningAttack();
    return a ? a->ActiveAttackNormalisedTime() : -1.0f;
}

const std::optional<std::string>& Character::AttackName() const {
    // The method returns a reference, so the empty answer must outlive the call.
    static const std::optional<std::string> none;
    BasicAttacks* a = RunningAttack();
    return a ? a->ActiveAttackName() : none;
}

int Character::AttackLocation() const {
    BasicAttacks* a = RunningAttack();
    return static_cast<int>(a ? a->ActiveAttackLocation() : Kinetra::AttackLocation::ANY);
}

bool Character::AttackHasHit() const {
    BasicAttacks* a = RunningAttack();
    return a && a->ActiveAttackHasHit();
}

void Character::OnSceneWillExit(const std::string& newSceneName) {
    if (!WillExitScene.HasHandlers()) return;
    SceneEventArgs args(Host::Engine::Get().ActiveSceneName(), newSceneName);
    WillExitScene.Raise(this, args);
}

void Character::OnRespawned() {
    if (!Respawned.HasHandlers()) return;
    CharacterEventArgs args(this);
    Respawned.Raise(this, args);
}

void Character::OnAttackStarted() {
    // The name is read through `activeAttack`, so that index must be set before the event is
    // raised.
    if (!AttackStarted.HasHandlers() || activeAttack == -1) return;
    attackEventArgs->UpdateAttackStartedArgs(AttackName().value_or(""));
    AttackStarted.Raise(this, *attackEventArgs);
}

void Character::OnAttackFinished() {
    if (!AttackFinished.HasHandlers() || activeAttack == -1) return;
    attackEventArgs->UpdateAttackStartedArgs(AttackName().value_or(""));
    AttackFinished.Raise(this, *attackEventArgs);
}

void Character::OnAttackCausedDamage(IMob*, const DamageInfo& info) {
    if (!AttackCausedDamage.HasHandlers()) return;
    damageEventArgs.UpdateDamageInfoEventArgs(info, AttackName().value_or(""));
    AttackCausedDamage.Raise(this, damageEventArgs);
}

void Character::InterruptRunningAttack() {
    if (BasicAttacks* a = RunningAttack()) a->InterruptAttack();
}

void Character::SetHurtBoxEnabled(bool on) {
    // The hurt box is the first component of that class among the character's children.
    const Host::ClassInfo* hurtBox = Host::Registry::Find("Kinetra::CharacterHurtBox");
    if (!hurtBox) return;
    // Inactive objects are searched too, so a hurt box on an object that is switched off is still
    // found.
    for (Host::Component* c : GetComponentsInChildren<Host::Component>(true))
        if (c->Class().IsA(*hurtBox)) {
            if (auto* collider = c->GetComponent<Host::Collider2D>()) collider->Enabled(on);
            // Ends at the first hurt box, even if it has no collider to switch.
            return;
        }
}

// Interrupts the running attack and gives control to the default damage movement. Without one the
// attack is still interrupted, but control stays where it was.
void Character::Damage(const DamageInfo& info) {
    RefreshMovements();
    InterruptRunningAttack();
    DamageMovement* damage = DamageAt(defaultDamageMovement);
    if (!damage) return;
    if (Movement* old = ActiveMovement(); old && old != damage) old->LosingControl();
    // Set before the call, so anything Damage triggers already sees this movement in control.
    activeMovement = defaultDamageMovement;
    damage->Damage(info, false);
}

void Character::Kill(const DamageInfo& info) {
    RefreshMovements();
    InterruptRunningAttack();
    // Done before a death movement is looked for, so the hurt box is off even when none exists.
    // Respawn turns it on again.
    SetHurtBoxEnabled(false);
    // Without a usable death movement the damage movement plays the death instead.
    int index = MovementAt(defaultDeathMovement) ? defaultDeathMovement : defaultDamageMovement;
    DamageMovement* death = DamageAt(index);
    if (!death) {
        Host::Log::Warning("Received kill but no death movement was found. You should add a death movement!");
        return;
    }
    if (Movement* old = ActiveMovement(); old && old != death) old->LosingControl();
    activeMovement = index;
    death->Damage(info, true);
}

void Character::Respawn() {
    RefreshMovements();
    // Control is set directly, without LosingControl or GainControl. The air movement is used only
    // when there is no ground movement.
    activeMovement = MovementAt(defaultGroundMovement) ? defaultGroundMovement : defaultAirMovement;
    activeAttack = -1;
    velocity = {};
    SetHurtBoxEnabled(true);
    // Handlers run before the character leaves its platform, so they can still see which one it
    // rode.
    OnRespawned();
    ParentPlatform(nullptr);
}

void Character::AboutToExitScene(const std::string& newSceneName) {
    LevelManager::PreviousLevel(Host::Engine::Get().ActiveSceneName());
    OnSceneWillExit(newSceneName);
}

void Character::FinishedAttack() {
    // Must come before the index is cleared, since the event needs it to find the attack's name.
    OnAttackFinished();
    activeAttack = -1;
}

void Character::HitEnemy(IMob* enemy, const DamageInfo& info) {
    // The hit is passed on only to an attack that is itself the movement in control; the event is
    // raised in either case.
    if (BasicAttacks* attack = AttackAt(activeMovement)) attack->HitEnemy(enemy, info);
    OnAttackCausedDamage(enemy, info);
}

// A character with no input at all counts as enabled; only a DisabledInput in place makes this
// false.
bool Character::InputEnabled() const { return !(input && dynamic_cast<DisabledInput*>(input.Get())); }

void Character::InputEnabled(bool on) {
    const bool isDisabled = input && dynamic_cast<DisabledInput*>(input.Get());
    if (!on) {
        if (isDisabled) return;
        // The disabled input is created on first need and then reused, so repeated switching does
        // not add more components.
        if (!disabledInput) {
            disabledInput = &GameObject().AddComponent<DisabledInput>();
            disabledInput->Init(input.Get());
        }
        if (!cachedInput) cachedInput = input;
        input = disabledInput.Get();
    } else if (isDisabled) {
        // Puts back the input kept when it was disabled. Enabling an input that is not disabled
        // changes nothing.
        input = cachedInput;
    }
}

} // namespace Kinetra
