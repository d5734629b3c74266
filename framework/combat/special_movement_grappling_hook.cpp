/*
 * Runs a character's grapple as a state machine that starts and ends at NONE. WantsSpecialMove
 * admits the throwing press, DoSpecialMove fires the hook, and DoMove then does each step in
 * order: end conditions, input, movement for the state, rope drawing. Latch turns a flying hook
 * into a holding one. maxRopeDistance is the length limit that flight and latching set, DoRetract
 * changes and DoSwing enforces, while OnUpdate feeds the press and swing timers.
 */
#include "framework/combat/special_movement_grappling_hook.hpp"

#include <algorithm>
#include <cmath>

#include "framework/combat/grappling_hook_projectile.hpp"
#include "framework/combat/projectile_aimer.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(SpecialMovement_GrapplingHook, "Kinetra::SpecialMovement_GrapplingHook", HOST_BASE(SpecialMovement),
              HOST_FIELD(handOffset), HOST_FIELD(maxDistance), HOST_FIELD(controlType), HOST_FIELD(retractSpeed),
              HOST_FIELD(gravity), HOST_FIELD(grappleTemplate), HOST_FIELD(ropeTemplate), HOST_FIELD(slowDownType),
              HOST_FIELD(drag), HOST_FIELD(slingshotRetractSpeed), HOST_FIELD(slingshotLaunchVelocity),
              HOST_FIELD(canLaunchWhenGrounded), HOST_FIELD(launchVelocityBoost),
              HOST_FIELD(launchVelocityMultiplier));

namespace {

constexpr float kMinLatchDistance = 0.25f; // a hook catching closer than this lets go at once
constexpr float kMinSwingDistance = 0.2f;  // closer than this the rope does not swing
constexpr float kMinSwingSpeed = 0.4f;     // slower than this the facing stays

Host::Vector2 XY(Host::Vector3 v) {
    return {v.x, v.y};
}

// Rope length and slingshot progress run on this clock, while the body moves by
// TimeManager::FrameTime().
float EngineDelta(const Host::Component& c) {
    return c.GameObject().GetEngine().DeltaTime();
}

} // namespace

// The list is made full length because Init turns down a shorter one. Slots not set here stay as
// MovementVariable constructs them.
std::vector<MovementVariable> SpecialMovement_GrapplingHook::DefaultMovementData() {
    std::vector<MovementVariable> d(MovementVariableCount);
    d[MaxDistanceIndex].floatValue = DefaultMaxDistance;
    d[ControlTypeIndex].intValue = static_cast<int>(DefaultControlType);
    d[RetractSpeedIndex].floatValue = DefaultRetractSpeed;
    d[GravityIndex].floatValue = DefaultGravity;
    d[LaunchVelocityBoostIndex].vector2Value = DefaultLaunchVelocityBoost;
    return d;
}

// ---------------------------------------------------------------- set-up

Movement* SpecialMovement_GrapplingHook::Init(Character* c, std::vector<MovementVariable>& data) {
    // A list that is too short leaves the settings as they were, but the references are still set
    // up below.
    if (data.size() < static_cast<size_t>(MovementVariableCount)) {
        Host::Log::Error("Invalid movement data.");
    } else {
        handOffset = data[HandOffsetIndex].vector2Value;
        maxDistance = data[MaxDistanceIndex].floatValue;
        controlType = static_cast<GrapplingHookControlType>(data[ControlTypeIndex].intValue);
        retractSpeed = data[RetractSpeedIndex].floatValue;
        gravity = data[GravityIndex].floatValue;
        grappleTemplate = data[GrappleTemplateIndex].stringValue;
        ropeTemplate = data[RopeTemplateIndex].stringValue;
        slowDownType = static_cast<SlowDownType>(data[SlowDownTypeIndex].intValue);
        drag = data[DragIndex].floatValue;
        slingshotRetractSpeed = data[SlingshotRetractSpeedIndex].floatValue;
        slingshotLaunchVelocity = data[SlingshotLaunchVelocityIndex].vector2Value;
        canLaunchWhenGrounded = data[CanLaunchWhenGroundedIndex].boolValue;
        launchVelocityBoost = data[LaunchVelocityBoostIndex].vector2Value;
        launchVelocityMultiplier = data[LaunchVelocityMultiplierIndex].vector2Value;
    }
    return Init(c);
}

Movement* SpecialMovement_GrapplingHook::Init(Character* c) {
    AssignReferences(c);
    ProjectileAimer* found = GetComponentInChildren<ProjectileAimer>();
    // The movement's own children are searched before the character's. Having no aimer is allowed:
    // FireGrapple then throws straight up.
    if (!found && c) found = c->GetComponentInChildren<ProjectileAimer>();
    aimer.Reset(found);
    return this;
}

// ---------------------------------------------------------------- geometry

Host::Vector2 SpecialMovement_GrapplingHook::Hand() const {
    return character ? XY(character->Transform().Position()) + handOffset : handOffset;
}

Host::Vector2 SpecialMovement_GrapplingHook::HandToHook() const {
    return grapple ? XY(grapple->Transform().Position()) - Hand() : Host::Vector2{};
}

// ---------------------------------------------------------------- per frame

void SpecialMovement_GrapplingHook::OnUpdate() {
    const float dt = TimeManager::FrameTime();
    if (buttonHoldStarted) buttonHeldTimer += dt;
    // Counts time off the ground since the throw, flight included, for EXPONENTIAL drag.
    if (state != GrapplingHookState::NONE && hasLeftGround) swingTime += dt;
}

ButtonState SpecialMovement_GrapplingHook::GetGrappleButtonState() {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    const ButtonState b = in ? in->GetActionButtonState(0) : ButtonState::NONE;
    return b == ButtonState::DOWN || b == ButtonState::HELD || b == ButtonState::UP ? b : ButtonState::NONE;
}

bool SpecialMovement_GrapplingHook::WantsSpecialMove() {
    if (!character) return false;
    Kinetra::Input* in = character->Input();
    if (in && in->JumpButton() == ButtonState::DOWN) return false; // a jump always breaks off the grapple
    if (state != GrapplingHookState::NONE) return true;
    if (GetGrappleButtonState() != ButtonState::DOWN) return false;
    if (!canLaunchWhenGrounded && character->Grounded()) return false;
    // A throw from the ground must not end at once for being grounded, so DoMove cancels on
    // landing only when this flag is set. An airborne throw sets it here.
    hasLeftGround = !character->Grounded();
    return true;
}

void SpecialMovement_GrapplingHook::DoSpecialMove() {
    if (state != GrapplingHookState::NONE) return;
    swingTime = 0;
    buttonReleased = false;
    buttonHoldStarted = false;
    state = GrapplingHookState::LAUNCHING;
    FireGrapple();
}

void SpecialMovement_GrapplingHook::FireGrapple() {
    if (!character) return;
    Host::Engine& engine = GameObject().GetEngine();
    if (!ropeObject && !ropeTemplate.empty()) {
        ropeObject.Reset(engine.Instantiate(ropeTemplate));
        if (ropeObject) ropeObject->SetActive(false);
    }
    if (!grapple && !grappleTemplate.empty()) {
        if (Host::GameObject* made = engine.Instantiate(grappleTemplate))
            grapple.Reset(made->GetComponent<GrapplingHookProjectile>());
    }
    // Starts the length limit afresh; the flight steps in DoMove raise it to the largest distance
    // reached.
    maxRopeDistance = 0;
    if (!grapple) return; // the next frame step ends the grapple
    Host::Vector2 at = XY(character->Transform().Position());
    if (aimer) at += aimer->GetAimOffset(character);
    grapple->Transform().SetParent(nullptr);
    grapple->Transform().Position({at.x, at.y, grapple->Transform().Position().z});
    const Host::Vector2 dir = aimer ? aimer->GetAimDirection(character) : Host::Vector2{0, 1};
    grapple->Fire(0, DamageType::NONE, dir, character);
}

// A missing hook ends the state first, then head or side contact, then landing. Input comes before
// the switch, so a slingshot decided there already pulls in the same step, and the rope is drawn
// last, from the final position and state.
void SpecialMovement_GrapplingHook::DoMove() {
    if (!grapple) {
        state = GrapplingHookState::NONE;
        return;
    }
    if (character->WouldHitHeadThisFrame() || WouldHitSides()) {
        CancelGrapple();
        return;
    }
    if (hasLeftGround && character->Grounded()) {
        CancelGrapple();
        return;
    }
    if (!hasLeftGround && !character->Grounded()) hasLeftGround = true;
    HandleInputs();
    Kinetra::Input* in = character->Input();
    const int vertical = in ? in->VerticalAxisDigital() : 0;
    switch (state) {
    case GrapplingHookState::LAUNCHING:
        if (!character->Grounded()) FallUnderGravity();
        ropeDistance = HandToHook().Magnitude();
        maxRopeDistance = std::max(maxRopeDistance, ropeDistance);
        break;
    case GrapplingHookState::CLINGING:
        // AUTO_RETRACT only swings in this step and starts shortening in the next. The other types
        // read the vertical axis, and lengthening needs the character off the ground.
        if (controlType == GrapplingHookControlType::AUTO_RETRACT) state = GrapplingHookState::AUTO_RETRACTING;
        DoSwing();
        if (controlType != GrapplingHookControlType::AUTO_RETRACT) {
            if (vertical == 1)
                DoRetract(1);
            else if (controlType == GrapplingHookControlType::UP_AND_DOWN && vertical == -1 &&
                     !character->Grounded())
                DoRetract(-1);
        }
        break;
    case GrapplingHookState::AUTO_RETRACTING:
        DoSwing();
        DoRetract(1);
        break;
    case GrapplingHookState::SLINGSHOT:
        DoRetract(1);
        break;
    case GrapplingHookState::NONE:
        break;
    }
    DrawRope();
}

void SpecialMovement_GrapplingHook::FallUnderGravity() {
    const float dt = TimeManager::FrameTime();
    character->AddVelocity(0, dt * character->Gravity(), false);
    if (character->Velocity().y < character->terminalVelocity) character->SetVelocityY(character->terminalVelocity);
    const Host::Vector2 v = character->Velocity();
    character->Translate(v.x * dt, v.y * dt, true);
}

// Once the hook holds, a fresh press decides the way out: let go within buttonHeldTime it is a
// jump, held longer a slingshot. A press during the flight already starts the timer but is acted
// on only after the catch.
void SpecialMovement_GrapplingHook::HandleInputs() {
    if (state == GrapplingHookState::NONE || state == GrapplingHookState::SLINGSHOT) return;
    const ButtonState b = GetGrappleButtonState();
    if (b == ButtonState::NONE || b == ButtonState::UP) buttonReleased = true;
    if (buttonReleased && b == ButtonState::DOWN) {
        // Only a press after the throwing press was let go counts.
        buttonHoldStarted = true;
        buttonHeldTimer = 0;
    }
    if (state == GrapplingHookState::LAUNCHING || !buttonHoldStarted) return;
    // The pull covers half the rope but at most 2.5: a rope of 4 gives 2, a rope of 8 gives 2.5.
    // Testing the time first makes a late release a slingshot too.
    if (buttonHeldTimer > buttonHeldTime) {
        travelledDistance = 0;
        slingshotLaunchDistance = std::min(MaxRopeSlingshotDistance, ropeDistance / 2);
        state = GrapplingHookState::SLINGSHOT;
    } else if (b == ButtonState::UP) {
        const Host::Vector2 v = character->Velocity();
        // The present speed is scaled before the boost is added, so the multiplier does not touch
        // the boost. With a faced direction of -1, a boost of (2, 2) goes in as (-2, 2).
        character->SetVelocityX(v.x * launchVelocityMultiplier.x);
        character->SetVelocityY(v.y * launchVelocityMultiplier.y);
        character->AddVelocity(launchVelocityBoost.x * static_cast<float>(character->LastFacedDirection()),
                               launchVelocityBoost.y, true);
        CancelGrapple();
    }
}

void SpecialMovement_GrapplingHook::Latch() {
    // Measured anew, since the distance from the last step may be out of date. A catch at 0.2 is
    // under kMinLatchDistance and lets go; one at 3 clings.
    ropeDistance = HandToHook().Magnitude();
    maxRopeDistance = std::max(maxRopeDistance, ropeDistance);
    if (ropeDistance >= kMinLatchDistance)
        state = GrapplingHookState::CLINGING;
    else
        CancelGrapple();
}

// Lets the body fly free for one step, pulls it back if it left the rope's circle, and takes the
// new velocity from the distance really covered. This turns a fall into a swing, as the motion
// away from the hook is lost in the pull.
void SpecialMovement_GrapplingHook::DoSwing() {
    const float dt = TimeManager::FrameTime();
    // No time passes at time scale 0: nothing to integrate (and no velocity to divide out).
    if (state == GrapplingHookState::NONE || character->Grounded() || ropeDistance < kMinSwingDistance || dt <= 0)
        return;
    const Host::Vector2 before = XY(character->Transform().Position());
    const Host::Vector2 v = character->Velocity();
    const float vy = v.y + gravity * dt;
    character->Translate(v.x * dt, vy * dt, true);
    const Host::Vector2 toHook = HandToHook();
    const float d = toHook.Magnitude();
    // The rope may hang slack; only a distance beyond the limit is corrected. With a limit of 4
    // and the hand 4.3 away, the body moves 0.3 towards the hook.
    if (d > maxRopeDistance) {
        const Host::Vector2 u = toHook.Normalized() * (d - maxRopeDistance);
        character->Translate(u.x, u.y, true); // back onto the rope's circle
    }
    const Host::Vector2 moved = (XY(character->Transform().Position()) - before) * (1 / dt);
    character->SetVelocityX(moved.x);
    character->SetVelocityY(moved.y);
    float factor = 1;
    // Drag has to be negative to slow the swing: -2 with a step of 0.02 s gives 0.96. EXPONENTIAL
    // multiplies the same term by swingTime, so after 3 s the factor is 0.88.
    if (slowDownType == SlowDownType::DRAG_FACTOR)
        factor = 1 + dt * drag;
    else if (slowDownType == SlowDownType::EXPONENTIAL)
        factor = 1 + dt * drag * swingTime;
    if (factor != 1) {
        const Host::Vector2 now = character->Velocity();
        character->SetVelocityX(now.x * factor);
        character->SetVelocityY(now.y * factor);
    }
}

// Moves the hand along the rope and changes the length limit with it. A direction of -1 makes s
// negative, so the hand moves away from the hook and the limit grows. SLINGSHOT takes its speed
// from its own setting.
void SpecialMovement_GrapplingHook::DoRetract(int retractDirection) {
    if (state == GrapplingHookState::NONE) return;
    const float dt = TimeManager::FrameTime();
    const float engineDt = EngineDelta(*this);
    const float s = state == GrapplingHookState::SLINGSHOT ? slingshotRetractSpeed
                                                           : retractSpeed * static_cast<float>(retractDirection);
    const Host::Vector2 toHook = HandToHook();
    // Pulling in stops at the hook: the hand never passes it.
    const float step = s > 0 ? std::min(s * dt, toHook.Magnitude()) : s * dt;
    const Host::Vector2 u = toHook.Normalized() * step;
    character->Translate(u.x, u.y, true);
    ropeDistance = HandToHook().Magnitude();
    maxRopeDistance = std::max(0.0f, maxRopeDistance - s * engineDt); // never shorter than nothing
    if (ropeDistance > maxDistance) maxRopeDistance = ropeDistance;
    const float factor = 1 + dt * drag * static_cast<float>(retractDirection);
    const Host::Vector2 v = character->Velocity();
    character->SetVelocityX(v.x * factor);
    character->SetVelocityY(v.y * factor);
    if (state == GrapplingHookState::SLINGSHOT) {
        // Comes after the drag, so the launch velocity is not scaled by it. At speed 25 and steps
        // of 0.02 s each step adds 0.5, so a launch distance of 2 takes about four steps.
        travelledDistance += s * engineDt;
        if (travelledDistance >= slingshotLaunchDistance) DoSlingShot();
    }
}

// The launch replaces the present velocity and is scaled per axis: direction (0.6, 0.8) with a
// launch velocity of (10, 20) gives (6, 16). State NONE makes DrawRope hide the rope at the end of
// the same DoMove.
void SpecialMovement_GrapplingHook::DoSlingShot() {
    direction = HandToHook().Normalized();
    character->SetVelocityX(direction.x * slingshotLaunchVelocity.x);
    character->SetVelocityY(direction.y * slingshotLaunchVelocity.y);
    state = GrapplingHookState::NONE;
}

void SpecialMovement_GrapplingHook::SetRopeActive(bool on) {
    if (ropeObject && ropeObject->ActiveSelf() != on) ropeObject->SetActive(on);
}

void SpecialMovement_GrapplingHook::CancelGrapple() {
    state = GrapplingHookState::NONE;
    SetRopeActive(false);
    if (grapple) grapple->Hide();
}

void SpecialMovement_GrapplingHook::LosingControl() {
    buttonReleased = buttonHoldStarted = false;
    state = GrapplingHookState::NONE;
    if (grapple) grapple->Hide();
    SetRopeActive(false);
    CancelGrapple();
}

void SpecialMovement_GrapplingHook::DrawRope() {
    if (state == GrapplingHookState::NONE || !grapple || !grapple->IsVisible()) {
        SetRopeActive(false);
        return;
    }
    if (!ropeObject) return;
    const Host::Vector2 toHook = HandToHook();
    const float length = toHook.Magnitude();
    const Host::Vector2 u = toHook.Normalized();
    // acos gives 0 to 180 degrees, so the sign comes from whether the hook is below the hand: one
    // down to the right at 45 degrees gives -45. The clamp keeps a rounded value such as 1.0000001
    // from giving NaN.
    float angle = std::acos(std::clamp(u.x, -1.0f, 1.0f)) * Host::Mathf::Rad2Deg;
    const Host::Vector2 hand = Hand();
    if (hand.y > grapple->Transform().Position().y) angle = -angle;
    Host::Transform& rope = ropeObject->Transform();
    rope.Rotation(angle);
    // Centred between hand and hook and stretched along x, which fits exactly if the template is
    // centred and one unit long.
    const Host::Vector2 middle = hand + u * (length / 2);
    rope.Position({middle.x, middle.y, 0});
    rope.LocalScale({length, rope.LocalScale().y, 0});
    SetRopeActive(true);
}

bool SpecialMovement_GrapplingHook::WouldHitSides() {
    return character && CheckSideCollisions(*character, 2, RaycastType::SIDE_LEFT | RaycastType::SIDE_RIGHT);
}

Kinetra::AnimationState SpecialMovement_GrapplingHook::AnimationState() const {
    // A throw from the ground keeps the throwing pose until the character first leaves the ground,
    // even if the hook already holds.
    if ((!hasLeftGround && character && character->Grounded()) || state == GrapplingHookState::LAUNCHING)
        return Kinetra::AnimationState::GRAPPLE_THROW;
    return Kinetra::AnimationState::GRAPPLE_SWING;
}

// A horizontal speed of 0.3 gives 0 and -0.5 gives -1. A hook in flight gives 0 whatever the
// speed.
int SpecialMovement_GrapplingHook::FacingDirection() const {
    if (state == GrapplingHookState::LAUNCHING && grapple) return 0;
    const float vx = character ? character->Velocity().x : 0;
    if (std::fabs(vx) < kMinSwingSpeed) return 0;
    return vx > 0 ? 1 : -1;
}

} // namespace Kinetra
