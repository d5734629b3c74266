#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/movement/special_movement.hpp"
#include "framework/input/input.hpp"

namespace Kinetra {

class GrapplingHookProjectile;
class ProjectileAimer;

enum class GrapplingHookState : int32_t { NONE = 0, LAUNCHING = 1, CLINGING = 2, AUTO_RETRACTING = 3, SLINGSHOT = 4 };
// AUTO_RETRACT: the rope shortens by itself once the hook holds; UP_ONLY: up shortens it;
// UP_AND_DOWN: up shortens, down lengthens.
enum class GrapplingHookControlType : int32_t { AUTO_RETRACT = 0, UP_ONLY = 1, UP_AND_DOWN = 2 };
enum class SlowDownType : int32_t { NATURAL = 0, DRAG_FACTOR = 1, EXPONENTIAL = 2 };

// Throws the grappling hook on action button 0, hangs the character from where it catches,
// swings it on a rope of fixed length that the vertical axis shortens or lengthens, and lets go
// by a tap (a release jump), a press held over 0.25 s (a slingshot along the rope) or a cancel.
// The movement moves the body itself, with its own gravity. Hook and rope are level templates
// (their paths in slots 5 and 6), made at the first throw and reused.
class SpecialMovement_GrapplingHook : public SpecialMovement {
public:
    static constexpr const char* Name = "Grappling Hook";
    static constexpr const char* Description = "A grappling hook with various options.";
    static MovementInfo Info() { return {Name, Description}; }

    static constexpr float DefaultMaxDistance = 5;
    static constexpr GrapplingHookControlType DefaultControlType = GrapplingHookControlType::AUTO_RETRACT;
    static constexpr float DefaultRetractSpeed = 10;
    static constexpr float DefaultGravity = -50;
    static constexpr Host::Vector2 DefaultLaunchVelocityBoost{2, 2};

    static constexpr int HandOffsetIndex = 0;
    static constexpr int MaxDistanceIndex = 1;
    static constexpr int ControlTypeIndex = 2;
    static constexpr int RetractSpeedIndex = 3;
    static constexpr int GravityIndex = 4;
    static constexpr int GrappleTemplateIndex = 5;
    static constexpr int RopeTemplateIndex = 6;
    static constexpr int SlowDownTypeIndex = 7;
    static constexpr int DragIndex = 8;
    static constexpr int SlingshotRetractSpeedIndex = 9;
    static constexpr int SlingshotLaunchVelocityIndex = 10;
    static constexpr int CanLaunchWhenGroundedIndex = 11;
    static constexpr int LaunchVelocityBoostIndex = 12;
    static constexpr int LaunchVelocityMultiplierIndex = 13;
    static constexpr int MovementVariableCount = 14;

    static constexpr float buttonHeldTime = 0.25f;
    static constexpr float MaxRopeSlingshotDistance = 2.5f;

    // ---- Settings (zero until Init reads the slots)
    Host::Vector2 handOffset;
    float maxDistance = 0;
    GrapplingHookControlType controlType = GrapplingHookControlType::AUTO_RETRACT;
    float retractSpeed = 0;
    float gravity = 0;
    std::string grappleTemplate;
    std::string ropeTemplate;
    SlowDownType slowDownType = SlowDownType::NATURAL;
    float drag = 0;
    float slingshotRetractSpeed = 0;
    Host::Vector2 slingshotLaunchVelocity;
    bool canLaunchWhenGrounded = false;
    Host::Vector2 launchVelocityBoost;
    Host::Vector2 launchVelocityMultiplier;

    // ---- Run-time
    Host::Ref<ProjectileAimer> aimer;
    Host::Ref<GrapplingHookProjectile> grapple;
    Host::Ref<Host::GameObject> ropeObject;
    GrapplingHookState state = GrapplingHookState::NONE;
    bool hasLeftGround = false;
    float ropeDistance = 0;    // hand to hook, as last measured
    float maxRopeDistance = 0; // the rope's length
    float buttonHeldTimer = 0;
    bool buttonReleased = false;
    bool buttonHoldStarted = false;
    Host::Vector2 direction; // the slingshot's launch direction
    float travelledDistance = 0;
    float slingshotLaunchDistance = 0;
    float swingTime = 0;

    // The editor's starting slots: every setting with a default at it.
    static std::vector<MovementVariable> DefaultMovementData();

    bool ShouldApplyGravity() const override { return false; }
    Kinetra::AnimationState AnimationState() const override;
    int FacingDirection() const override;
    Movement* Init(Character* c) override;
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void DoMove() override;
    void LosingControl() override;
    bool WantsSpecialMove() override;
    void DoSpecialMove() override;

    virtual ButtonState GetGrappleButtonState();
    virtual void Latch();
    virtual void CancelGrapple();
    virtual void HandleInputs();
    virtual void FireGrapple();
    virtual void DoRetract(int retractDirection);
    virtual void DoSlingShot();
    virtual void DrawRope();
    virtual bool WouldHitSides();
    virtual void DoSwing();
    Host::Vector2 HandOffset() const { return handOffset; }

    void OnUpdate() override;

protected:
    Host::Vector2 Hand() const;
    // Hook position minus the hand; zero without a hook.
    Host::Vector2 HandToHook() const;
    void FallUnderGravity();
    void SetRopeActive(bool on);
};

} // namespace Kinetra
