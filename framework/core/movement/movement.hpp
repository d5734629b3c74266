#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/animation_state.hpp"
#include "framework/core/movement/movement_info.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "framework/core/raycast_type.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

class Character;
class AdditionalCondition;

enum class VelocityType : int32_t { RELATIVE_X_WORLD_Y = 0, RELATIVE = 1, WORLD = 2, CUSTOM = 3 };

// The kind of movement the character arbitrates by. Each family base fixes its family, so a
// family always names the base class its members derive from.
enum class MovementFamily : int32_t { OTHER = 0, GROUND, AIR, CLIMB, WALL, SPECIAL, DAMAGE, DEATH, ATTACK };

// Base of everything that moves a character. The character asks its movements each frame
// whether they want control and lets the one in control move the body.
class Movement : public Host::Component {
public:
    static constexpr const char* Name = "Movement";
    static constexpr const char* Description =
        "The base movement class, you shound't be seeing this did you forget to override MovementInfo?";
    static MovementInfo Info() { return {Name, Description}; }

    Character* character = nullptr;
    std::optional<std::vector<AdditionalCondition*>> conditions;

    // The engine's enabled flag of this movement (a wrapper forwards to its variant).
    virtual bool MovementEnabled() const { return Enabled(); }
    virtual void MovementEnabled(bool on) { Enabled(on); }
    virtual Movement* Implementation() { return this; }
    virtual MovementFamily Family() const { return MovementFamily::OTHER; }
    virtual bool ShouldApplyGravity() const { return true; }
    virtual float CurrentGravity() const;
    virtual RaycastType ShouldDoBaseCollisions() const { return RaycastType::ALL; }
    virtual bool ShouldDoRotations() const { return true; }
    virtual Kinetra::AnimationState AnimationState() const { return Kinetra::AnimationState::IDLE; }
    virtual const std::optional<std::string>& OverrideState() const;
    virtual int AnimationPriority() const { return 0; }
    virtual int FacingDirection() const { return 0; }
    virtual bool PreventXVelocityReset() const { return false; }
    virtual Movement* Init(Character* c);
    virtual Movement* Init(Character* c, std::vector<MovementVariable>& movementData);
    virtual std::optional<std::string> PostInitValidation() const;
    virtual void DoMove() {}
    virtual void PostCollisionDoMove() {}
    virtual bool ForceMaintainControl() { return false; }
    virtual void GainControl() {}
    virtual void LosingControl() {}
    virtual bool IsGrounded() { return false; }
    virtual Kinetra::VelocityType VelocityType() const { return Kinetra::VelocityType::RELATIVE_X_WORLD_Y; }

    // Tell the characters above this object that their movement list changed; a movement that
    // overrides either hook calls these.
    void OnCreate() override;
    void OnDestroy() override;

    void AssignReferences(Character* c);
    bool CheckAdditionalConditions();
    void ConditionsActivated();
    static bool CheckSideCollisions(Character& c, int requiredHits, RaycastType types);
};

} // namespace Kinetra
