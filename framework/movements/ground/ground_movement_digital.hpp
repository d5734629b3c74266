#pragma once
#include <vector>

#include "framework/core/movement/ground_movement.hpp"
#include "host/core/ref.hpp"

namespace Host {
class Animator;
}

namespace Kinetra {

// Walks at one fixed speed: standing, left or right, with no acceleration. It asks the hero
// whether it rides the skateboard; then the hero always rolls right, at half speed while left
// is held.
class GroundMovement_Digital : public GroundMovement {
public:
    static constexpr const char* Name = "Digital/Basic";
    static constexpr const char* Description =
        "Ground movement which has only 3 speeds: NONE, LEFT and RIGHT";
    static constexpr int SpeedIndex = 0;
    static constexpr int MovementVariableCount = 1;
    static constexpr float DefaultSpeed = 5;
    static MovementInfo Info() { return {Name, Description}; }

    float speed = DefaultSpeed;
    // The hero's animator; told to play "STOP" while the skateboard brakes.
    Host::Ref<Host::Animator> anim;

    Movement* Init(Character* c) override;
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void DoMove() override;
    void PostCollisionDoMove() override;
    Kinetra::AnimationState AnimationState() const override;
    int FacingDirection() const override;

protected:
    // The input's digital horizontal axis; 0 without an input.
    int DigitalInput() const;
    // `s` scaled by 2 / friction on a surface whose friction is above 2.
    float ApplyFriction(float s) const;
    // Sets the horizontal velocity to `s` toward `direction` (-1, 0 or 1; mirrored under flipped
    // gravity) and moves the body by it in its own frame.
    void Walk(int direction, float s);
    // Snaps to the ground unless the body turns to slopes.
    void Snap();
};

} // namespace Kinetra
