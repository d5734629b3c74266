/*
 * Lets the character take hold of an object at its side and drag it by walking the other way.
 * WantsGroundControl runs the sequence: Latch finds the object and opens a short window, walking
 * away inside that window releases the latch and claims control, and DoMove then moves character
 * and object together. While latched it does not ask for control, so another movement keeps the
 * character. LosingControl drops the hold and returns the sequence to its start.
 */
#include "framework/movements/ground/ground_movement_pull.hpp"

#include <cmath>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/input.hpp"
#include "framework/movements/ground/i_pullable.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_Pull, "Kinetra::GroundMovement_Pull", HOST_BASE(GroundMovement), HOST_FIELD(speed),
              HOST_FIELD(maxWeight), HOST_FIELD(weightAffectsSpeed), KINETRA_TAG(speed, "agility"));

Movement* GroundMovement_Pull::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    if (movementData.size() >= static_cast<size_t>(MovementVariableCount)) {
        speed = movementData[SpeedIndex].FloatValue();
        maxWeight = movementData[MaxWeightIndex].FloatValue();
        weightAffectsSpeed = movementData[WeightAffectsSpeedIndex].BoolValue();
    } else {
        Host::Log::Error("Invalid movement data for Ground Movement Push");
    }
    return this;
}

// The reference is stored as a component, so the interface is recovered by a cast on each call;
// null means nothing is held.
IPullable* GroundMovement_Pull::Pullable() const { return dynamic_cast<IPullable*>(pullable_.Get()); }

int GroundMovement_Pull::DigitalInput() const {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in ? in->HorizontalAxisDigital() : 0;
}

bool GroundMovement_Pull::WantsGroundControl() {
    if (!MovementEnabled() || !character) return false;
    // Pulling gives up control whenever nothing is being dragged, and FacingDirection relies on a
    // different default movement, so this setup is refused and the movement switched off.
    if (character->DefaultGroundMovement() == this) {
        Host::Log::Error("The Pull movement can't be the default ground movement. Disabling movement.");
        MovementEnabled(false);
        return false;
    }
    const float h = static_cast<float>(DigitalInput());
    // Leaving the ground ends any hold, and so does walking back toward the object once the pull
    // has begun. While still latched, pushing toward it is allowed, because that is how the hold
    // was taken.
    if (!character->Grounded() || (!latched && h != 0 && h == -pullDirection)) {
        LosingControl();
        return false;
    }
    if (Pullable() && !latched) return h == pullDirection && character->Velocity().x != 0;
    if (Pullable() && latched) {
        // The direction is tested before the window, so walking away still counts on the update in
        // which the timer runs out.
        if (h != 0 && h == pullDirection) {
            latched = false;
            pullDelayTimer = PullDelayTime;
            return true;
        }
        if (latchTimer <= 0) LosingControl();
        return false;
    }
    // Searching needs a direction to search in.
    if (h != 0) Latch(static_cast<int>(h));
    return false;
}

bool GroundMovement_Pull::Latch(int h) {
    const RaycastType side = h == 1 ? RaycastType::SIDE_RIGHT : RaycastType::SIDE_LEFT;
    const auto& rays = character->Colliders();
    Host::Component* best = nullptr;
    const Host::Collider2D* bestCollider = nullptr;
    float bestFraction = 0, bestOffset = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        if (rays[i]->RaycastType() != side) continue;
        const Host::RaycastHit2D hit = character->GetClosestCollision(static_cast<int>(i));
        auto* pullable = hit.collider ? hit.collider->GameObject().GetComponent<IPullable>() : nullptr;
        // The nearest pullable wins; at equal fractions the first ray's hit is kept.
        if (!pullable || (best && hit.fraction >= bestFraction)) continue;
        best = dynamic_cast<Host::Component*>(pullable);
        bestCollider = hit.collider.Get();
        bestFraction = hit.fraction;
        const float reach = rays[i]->Length() + rays[i]->LookAhead();
        // How far the hit falls short of the ray's full reach, as a negative number. A fraction of
        // 0.8 on a reach of 0.5 gives 0.4 - 0.5 = -0.1; a hit at the very end gives 0 and is
        // refused below.
        bestOffset = hit.fraction * reach - reach;
    }
    if (!best || bestOffset >= 0) return false;
    // Anything else as near stands in the way.
    for (size_t i = 0; i < rays.size(); ++i) {
        if (rays[i]->RaycastType() != side) continue;
        const Host::RaycastHit2D hit = character->GetClosestCollision(static_cast<int>(i));
        // Several rays may hit the chosen collider, so only a different collider blocks the hold,
        // even when it is exactly as near.
        if (hit.collider && hit.collider.Get() != bestCollider && hit.fraction <= bestFraction) return false;
    }
    pullable_ = best;
    initialPullOffset = bestOffset * static_cast<float>(-h);
    // The pull runs away from the object: one found on the right (h = 1) gives -1.
    pullDirection = static_cast<float>(-h);
    latched = true;
    latchTimer = LatchTime;
    return true;
}

void GroundMovement_Pull::DoMove() {
    if (!MovementEnabled() || !character) return;
    float s = speed;
    // Friction up to 2 has no effect; a friction of 4 halves the speed.
    if (character->Friction() > 2) s *= 2 / character->Friction();
    IPullable* pullable = Pullable();
    if (weightAffectsSpeed && pullable) {
        // Mass 1 gives a scale of 1 and keeps the speed, mass 10 gives 2 and halves it, and a mass
        // between 0.1 and 1 raises it.
        const float scale = std::log10(pullable->Mass() * 10);
        if (scale > 0) {
            s /= scale;
        } else if (!warnedMass_) {
            // A mass of 0.1 or less would stop the pull or reverse it.
            Host::Log::Warning("The pulled object's mass is too small to scale the pull speed by; the speed is left as it is.");
            warnedMass_ = true;
        }
    }
    const int h = DigitalInput();
    float vx = h == 0 ? 0 : s * static_cast<float>(h);
    if (character->IsGravityFlipped()) vx = -vx;
    character->SetVelocityX(vx);
    // The object gets the same step as the character's velocity, gravity flip included, but only
    // after the start delay of 0.125 seconds has run out.
    if (pullDelayTimer <= 0 && pullable) pullable->Pull(character, {vx * TimeManager::FrameTime(), 0});
}

void GroundMovement_Pull::PostCollisionDoMove() {
    if (MovementEnabled() && character && !character->rotateToSlopes) SnapToGround();
}

void GroundMovement_Pull::LosingControl() {
    pullable_.Reset();
    latched = false;
    pullDirection = 0;
    pullDelayTimer = 0;
}

// Both timers count here and not in DoMove, since the latch window has to run down while this
// movement is not asking for control.
void GroundMovement_Pull::OnUpdate() {
    const float dt = TimeManager::FrameTime();
    if (pullDelayTimer > 0) pullDelayTimer -= dt;
    if (latchTimer > 0) latchTimer -= dt;
}

Kinetra::AnimationState GroundMovement_Pull::AnimationState() const {
    return Pullable() && !latched && pullDelayTimer <= 0 ? Kinetra::AnimationState::PULL : Kinetra::AnimationState::IDLE;
}

int GroundMovement_Pull::FacingDirection() const {
    Movement* ground = character ? character->DefaultGroundMovement() : nullptr;
    // The character faces the object while walking away from it, hence the reversed sign.
    // Excluding this movement itself prevents endless recursion.
    return ground && ground != this ? -ground->FacingDirection() : 0;
}

} // namespace Kinetra
