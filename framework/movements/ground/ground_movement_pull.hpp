#pragma once
#include <vector>

#include "framework/core/movement/ground_movement.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class IPullable;

// Drags a pullable object: touch it while pushing toward it to take hold, then walk away from
// it within the hold window to pull it along. Used beside a default ground movement.
class GroundMovement_Pull : public GroundMovement {
public:
    static constexpr const char* Name = "Special/Simple Pull";
    static constexpr const char* Description =
        "Pulls an object the character touches when the player walks away from it.";
    static constexpr int SpeedIndex = 0;
    static constexpr int MaxWeightIndex = 1;
    static constexpr int WeightAffectsSpeedIndex = 2;
    static constexpr int MovementVariableCount = 3;
    static constexpr float PullDelayTime = 0.125f;
    static constexpr float LatchTime = 0.75f;
    static MovementInfo Info() { return {Name, Description}; }

    float speed = 2;
    float maxWeight = 0; // kept for the editor; the pull reads no weight limit
    bool weightAffectsSpeed = false;

    float initialPullOffset = 0;
    float pullDirection = 0;
    bool latched = false;
    float pullDelayTimer = 0;
    float latchTimer = 0;

    // The object held, or none.
    IPullable* Pullable() const;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    bool WantsGroundControl() override;
    void DoMove() override;
    void PostCollisionDoMove() override;
    void LosingControl() override;
    Kinetra::AnimationState AnimationState() const override;
    int FacingDirection() const override;

protected:
    void OnUpdate() override;

private:
    int DigitalInput() const;
    // Takes hold of a pullable the side rays toward `h` touch; false when there is none.
    bool Latch(int h);

    Host::Ref<Host::Component> pullable_; // the component that is the IPullable
    bool warnedMass_ = false;
};

} // namespace Kinetra
