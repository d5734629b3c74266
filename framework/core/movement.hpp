/*
 * Declares the movement contract, the setting slots that configure a movement, and one base class
 * per movement family. Movement supplies neutral defaults, so a variant overrides just the hooks
 * it needs. BaseMovementCore is a movement that stands for another: it holds a type name and
 * settings, and its Init creates the real variant. It forwards the enabled flag but not the other
 * hooks, so questions about control or animation belong to the object returned by Implementation.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/core/animation_state.hpp"
#include "framework/core/raycast_type.hpp"
#include "framework/combat/damage_info.hpp"
#include "host/core/component.hpp"
#include "host/core/curve.hpp"
#include "host/core/event.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

class Character;
class AdditionalCondition;

enum class VelocityType : int32_t { RELATIVE_X_WORLD_Y = 0, RELATIVE = 1, WORLD = 2, CUSTOM = 3 };

// Name and description of a movement variant, for the level editor's catalogue.
struct MovementInfo {
    std::string Name;
    std::string Description;
    MovementInfo() = default;
    MovementInfo(std::string name, std::string description) : Name(std::move(name)), Description(std::move(description)) {}
};

// One typed setting slot of a movement; a variant reads its settings from fixed indices.
struct MovementVariable {
    float floatValue = 0;
    int intValue = 0;
    std::string stringValue;
    bool boolValue = false;
    Host::Vector2 vector2Value;
    Host::Ref<Host::GameObject> sceneObjectValue;
    Host::AnimationCurve curveValue;

    // The constructors below fill one slot and leave the others at their defaults. They are
    // explicit, so a bare value never turns into a variable unnoticed.
    MovementVariable() = default;
    // Needs a float such as 0.5f; a double literal is ambiguous between the float, int and bool
    // overloads.
    explicit MovementVariable(float v) : floatValue(v) {}
    explicit MovementVariable(int v) : intValue(v) {}
    // Pass a real std::string. A bare string literal would choose the bool overload, since pointer
    // to bool is a standard conversion and ranks above a user-defined one.
    explicit MovementVariable(std::string v) : stringValue(std::move(v)) {}
    explicit MovementVariable(bool v) : boolValue(v) {}
    explicit MovementVariable(Host::Vector2 v) : vector2Value(v) {}
    explicit MovementVariable(Host::AnimationCurve v) : curveValue(std::move(v)) {}
    // Copies every value except the curve; a missing source leaves the defaults.
    explicit MovementVariable(const MovementVariable* other);
    // An ordinary copy includes the curve, unlike construction from a pointer.
    MovementVariable(const MovementVariable&) = default;
    MovementVariable& operator=(const MovementVariable&) = default;

    float FloatValue() const { return floatValue; }
    void FloatValue(float v) { floatValue = v; }
    int IntValue() const { return intValue; }
    void IntValue(int v) { intValue = v; }
    const std::string& StringValue() const { return stringValue; }
    void StringValue(std::string v) { stringValue = std::move(v); }
    bool BoolValue() const { return boolValue; }
    void BoolValue(bool v) { boolValue = v; }
    Host::Vector2 Vector2Value() const { return vector2Value; }
    void Vector2Value(Host::Vector2 v) { vector2Value = v; }
    Host::GameObject* SceneObjectValue() const { return sceneObjectValue.Get(); }
    void SceneObjectValue(Host::GameObject* v) { sceneObjectValue.Reset(v); }
    const Host::AnimationCurve& CurveValue() const { return curveValue; }
    void CurveValue(Host::AnimationCurve v) { curveValue = std::move(v); }

    // Equal float, int, string, bool and vector values; scene object and curve are not compared.
    bool operator==(const MovementVariable& o) const;
    size_t HashCode() const;
};

// Base of everything that moves a character. The character asks its movements each frame
// whether they want control and lets the one in control move the body.
class Movement : public Host::Component {
public:
    static constexpr const char* Name = "Movement";
    static constexpr const char* Description =
        "The base movement class, you shound't be seeing this did you forget to override MovementInfo?";
    // Static, so a derived class hides it rather than overriding it. Called through Movement it
    // gives the base text, whatever the object's real type.
    static MovementInfo Info() { return {Name, Description}; }

    // Null until AssignReferences runs. The movement does not own the character.
    Character* character = nullptr;
    // No value means the conditions were never collected; an empty list means there are none.
    // PostInitValidation relies on the difference.
    std::optional<std::vector<AdditionalCondition*>> conditions;

    // The engine's enabled flag of this movement (a wrapper forwards to its variant).
    virtual bool MovementEnabled() const { return Enabled(); }
    // Virtual so that a wrapper can switch its variant along with itself.
    virtual void MovementEnabled(bool on) { Enabled(on); }
    // A plain movement is its own implementation. A wrapper returns its variant, which is null
    // before a successful Init, so callers must check.
    virtual Movement* Implementation() { return this; }
    virtual bool ShouldApplyGravity() const { return true; }
    // Takes the character's default gravity, or -9.8 while no character is assigned.
    virtual float CurrentGravity() const;
    virtual RaycastType ShouldDoBaseCollisions() const { return RaycastType::ALL; }
    virtual bool ShouldDoRotations() const { return true; }
    virtual Kinetra::AnimationState AnimationState() const { return Kinetra::AnimationState::IDLE; }
    // Returns a reference, so an override must return something that outlives the call, such as a
    // member.
    virtual const std::optional<std::string>& OverrideState() const;
    virtual int AnimationPriority() const { return 0; }
    virtual int FacingDirection() const { return 0; }
    virtual bool PreventXVelocityReset() const { return false; }
    // Suits a movement without settings: it assigns the references and returns itself.
    virtual Movement* Init(Character* c);
    // The overload a wrapper calls on its variant, so a variant chosen by type must override it.
    // Such an override should call AssignReferences, or the character and conditions stay unset.
    virtual Movement* Init(Character* c, std::vector<MovementVariable>& movementData);
    virtual std::optional<std::string> PostInitValidation() const;
    // Does nothing by default, as do the other control hooks, so a variant without an override
    // leaves the character still.
    virtual void DoMove() {}
    virtual void PostCollisionDoMove() {}
    virtual bool ForceMaintainControl() { return false; }
    virtual void GainControl() {}
    virtual void LosingControl() {}
    virtual bool IsGrounded() { return false; }
    virtual Kinetra::VelocityType VelocityType() const { return Kinetra::VelocityType::RELATIVE_X_WORLD_Y; }

    // Sets the character and collects the conditions in one step; calling it again replaces both.
    void AssignReferences(Character* c);
    bool CheckAdditionalConditions();
    void ConditionsActivated();
    // Static and given the character explicitly, so it can be used without a movement instance.
    static bool CheckSideCollisions(Character& c, int requiredHits, RaycastType types);
};

// Lets a level designer pick a movement variant of family T by class name; the variant is
// created as a sibling component and reads its settings from `movementData`.
class BaseMovementCore : public Movement {
public:
    // Hides Movement's version, and the families below hide this one in turn.
    static MovementInfo Info() {
        return {"Base Movement", "The base movement class, you shouldd't be seeing this did you forget to create a new MovementInfo?"};
    }

    // Set by Init once the variant has been created and proved to be a movement, just before the
    // variant's own Init runs.
    Host::Ref<Movement> implementation;
    std::optional<std::string> movementType;
    // Slots are found by position, so reordering them changes what a variant reads.
    std::vector<MovementVariable> movementData;

    bool MovementEnabled() const override;
    // Sets both flags, while the getter prefers the variant's flag once one exists.
    void MovementEnabled(bool on) override;
    Movement* Implementation() override;
    // Returns null when the type is unset, unknown or not a movement, so check the result before
    // using it.
    Movement* Init(Character* c) override;

    const std::optional<std::string>& MovementType() const { return movementType; }
    // Stores the name and nothing more. A variant already created stays in place until Init is
    // called again.
    void MovementType(std::optional<std::string> t) { movementType = std::move(t); }
    // Gives direct access to the stored list, so edits through it change the wrapper's settings.
    std::vector<MovementVariable>& MovementData() { return movementData; }
    void MovementData(std::vector<MovementVariable> d) { movementData = std::move(d); }
    // Compares sizes, then the slots' hashes in order. A null list counts as different, and a
    // change to a scene object or curve alone does not.
    bool IsMovementDataDifferent(const std::vector<MovementVariable>* data) const;
};

// The wrapper of family T; the family bases derive from it.
template <class T>
class BaseMovement : public BaseMovementCore {};

class GroundMovement : public BaseMovement<GroundMovement> {
public:
    static MovementInfo Info() {
        return {"Ground Movement", "The base ground movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    // Refuses control by default, so a ground variant must override it to be chosen on its own
    // request.
    virtual bool WantsGroundControl() { return false; }
    virtual bool SupportsSlidingOnSlopes() const { return false; }
    virtual void ApplySlopeForce() {}
    // Drops the body by the smallest feet gap within the grounded look-ahead.
    virtual void SnapToGround();
};

class FlippableGravity;

class AirMovement : public BaseMovement<AirMovement> {
public:
    static MovementInfo Info() {
        return {"Air Movement", "The base air movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    // Held by its component base because FlippableGravity is only forward-declared here.
    Host::Ref<Host::Component> flippableGravity;

    virtual bool WantsJump() { return false; }
    virtual bool WantsAirControl() { return false; }
    // The base version only logs an error, so a variant that can jump must override it.
    virtual void DoJump();
    virtual void DoOverridenJump(float newHeight, int jumpCount);
    virtual void DoOverridenMove(bool moveInX, bool moveInY, float xInput, int runButton);
    // Receives the raw axis and its sign separately, so a variant can use analogue or digital
    // input.
    virtual void MoveInX(float horizontalAxis, int horizontalAxisDigital, int runButton);
    virtual void MoveInY() {}
    virtual void AddGravityFlipHandler();
    // Ignores the flip by default; a variant that depends on the direction of gravity overrides
    // it.
    virtual void HandleGravityFlipped(Host::Object* sender) { (void)sender; }

    void OnDestroy() override;

protected:
    // Kept so that the subscription can be ended before a new one is made and when the movement is
    // destroyed.
    Host::Connection gravityFlipConnection;
};

class ClimbMovement : public BaseMovement<ClimbMovement> {
public:
    static MovementInfo Info() {
        return {"Climb Movement", "The base climb movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    virtual bool WantsClimb() { return false; }
    // Virtual along with its setter, so a variant can answer from its own settings instead of the
    // protected fields.
    virtual bool DetectLaddersByTag() const { return detectLaddersByTag; }
    virtual void DetectLaddersByTag(bool v) { detectLaddersByTag = v; }
    virtual const std::string& LadderLayerOrTagName() const { return ladderLayerOrTagName; }
    virtual void LadderLayerOrTagName(std::string v) { ladderLayerOrTagName = std::move(v); }
    // Turns off the rotations that the base movement allows, as the wall family does too.
    bool ShouldDoRotations() const override { return false; }

protected:
    bool detectLaddersByTag = false;
    std::string ladderLayerOrTagName;
};

class WallMovement : public BaseMovement<WallMovement> {
public:
    // Slot 1 is the last of the two counted below, so a settings list needs at least two entries
    // before it is read.
    static constexpr int RequiredCollidersIndex = 1;
    static constexpr int MovementVariableCount = 2;
    static constexpr int DefaultRequiredColliders = 2;
    static MovementInfo Info() {
        return {"Wall Movement", "The base wall movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    virtual bool WantsCling() { return false; }
    virtual void DoCling() {}
    virtual bool ClingToAllWalls() const { return clingToAllWalls; }
    virtual void ClingToAllWalls(bool v) { clingToAllWalls = v; }
    virtual bool DetectWallsByTag() const { return detectWallsByTag; }
    virtual void DetectWallsByTag(bool v) { detectWallsByTag = v; }
    virtual const std::string& WallLayerOrTagName() const { return wallLayerOrTagName; }
    virtual void WallLayerOrTagName(std::string v) { wallLayerOrTagName = std::move(v); }
    virtual int RequiredColliders() const { return requiredColliders; }
    virtual void RequiredColliders(int v) { requiredColliders = v; }
    bool ShouldDoRotations() const override { return false; }

protected:
    bool clingToAllWalls = false;
    bool detectWallsByTag = false;
    std::string wallLayerOrTagName;
    // Starts at 2, and the setter accepts any value without a range check.
    int requiredColliders = DefaultRequiredColliders;
};

class SpecialMovement : public BaseMovement<SpecialMovement> {
public:
    static MovementInfo Info() {
        return {"Special Movement", "The base special movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    virtual bool WantsSpecialMove() { return false; }
    virtual void DoSpecialMove() {}
};

class DamageMovement : public BaseMovement<DamageMovement> {
public:
    static MovementInfo Info() {
        return {"Damage Movement", "The base damage movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    DamageInfo damageInfo;
    bool isDeath = false;
    // The base ignores both arguments and leaves damageInfo and isDeath untouched, so a variant
    // must store them itself.
    virtual void Damage(const DamageInfo& info, bool death) {
        (void)info;
        (void)death;
    }
    bool ShouldApplyGravity() const override { return false; }
    // Gives 50 until isDeath is set and 100 afterwards, against 0 for an ordinary movement.
    int AnimationPriority() const override { return isDeath ? 100 : 50; }
};

// Inherits isDeath as false, so being of this class does not by itself raise the priority.
class DeathMovement : public DamageMovement {
public:
    static MovementInfo Info() {
        return {"Death Movement", "The base death movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
};

// Marker interfaces recognising kinds of movement.
class IPhysicsMovement {
public:
    // The virtual destructor makes the type polymorphic, so a dynamic_cast can ask whether a
    // movement carries this marker.
    virtual ~IPhysicsMovement() = default;
};
class IFlippableGravityMovement {
public:
    virtual ~IFlippableGravityMovement() = default;
};
class ICompletableMovement {
public:
    virtual ~ICompletableMovement() = default;
};

} // namespace Kinetra
