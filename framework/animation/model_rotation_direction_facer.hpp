#pragma once
#include <vector>

#include "framework/core/animation_state.hpp"
#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class Character;

// Turns a model below the character about its vertical axis toward where the character
// faces: yaw 90 to the right, -90 to the left, 180 toward the viewer, 0 away; listed states
// turn it their own way. The turn runs at `rotationSpeed` and goes through 180 rather than
// across. Our transforms turn about z only, so the yaw shows as the model's width seen from
// the front: its x scale is the kept scale times sin(yaw), as drawn at 90, mirrored at -90.
class ModelRotationDirectionFacer : public Host::Component {
public:
    float rotationOffset = 0; // degrees of yaw added to every target
    // Keeps the model upright while the character turns on slopes.
    bool dontRotateInZ = false;
    std::vector<Kinetra::AnimationState> faceBackAnimations;
    std::vector<Kinetra::AnimationState> faceForwardAnimations;
    std::vector<Kinetra::AnimationState> faceRightAnimations;
    std::vector<Kinetra::AnimationState> faceLeftAnimations;
    float rotationSpeed = 720; // degrees per second
    Host::Ref<Kinetra::Character> character;
    float targetRotation = 90; // yaw, degrees

    // The model's yaw now, in (-180, 180].
    float Yaw() const { return yaw_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float yaw_ = 90;
    Host::Vector3 cachedScale_{1, 1, 1};
};

} // namespace Kinetra
