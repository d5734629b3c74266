/*
 * Each frame picks a target yaw from the character's state and facing, moves the current yaw
 * toward it at a limited speed and shows the result as the model's x scale. OnStart finds the
 * character and keeps the starting scale and yaw, which OnUpdate then builds on. Without a
 * character, or while paused, nothing moves.
 */
#include "framework/animation/model_rotation_direction_facer.hpp"

#include <algorithm>
#include <cmath>

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(ModelRotationDirectionFacer, "Kinetra::ModelRotationDirectionFacer", HOST_FIELD(rotationOffset),
              HOST_FIELD(dontRotateInZ), HOST_FIELD(faceBackAnimations), HOST_FIELD(faceForwardAnimations),
              HOST_FIELD(faceRightAnimations), HOST_FIELD(faceLeftAnimations), HOST_FIELD(rotationSpeed));

namespace {
// Into (-180, 180].
float Fold(float degrees) {
    const float r = Host::Mathf::Repeat360(degrees);
    return r > 180 ? r - 360 : r;
}
bool Lists(const std::vector<AnimationState>& states, AnimationState s) {
    return std::find(states.begin(), states.end(), s) != states.end();
}
} // namespace

void ModelRotationDirectionFacer::OnStart() {
    if (GetComponent<Character>())
        Host::Log::Error("ModelRotationDirectionFacer should not be palced on the character, put it on the root of model "
                         "(which should be a descendant of the character).");
    if (!character) character.Reset(GetComponentInParent<Character>());
    if (!character) Host::Log::Error("Direction facer can't find the character reference");
    // Kept once, because OnUpdate works out the scale from it every time; starting from the
    // current scale instead would shrink the model further each frame.
    cachedScale_ = Transform().LocalScale();
    yaw_ = Fold(targetRotation);
}

void ModelRotationDirectionFacer::OnUpdate() {
    Character* c = character.Get();
    if (!c || TimeManager::Paused()) return;
    const AnimationState s = c->AnimationState();
    float yaw = targetRotation - rotationOffset; // no change unless something below decides
    // The first list that holds the state wins, in the order back, forward, right, left; the
    // facing counts only for states in none of them.
    if (Lists(faceBackAnimations, s)) yaw = 0;
    else if (Lists(faceForwardAnimations, s)) yaw = 180;
    else if (Lists(faceRightAnimations, s)) yaw = 90;
    else if (Lists(faceLeftAnimations, s)) yaw = -90;
    else if (c->LastFacedDirection() == 1) yaw = 90;
    else if (c->LastFacedDirection() == -1) yaw = -90;
    else if (c->FacingDirection() == 0) yaw = 180;
    float target = yaw + rotationOffset;
    // A half turn goes by way of the viewer.
    if (std::fabs(Fold(target - yaw_)) >= 180) target = 180 + rotationOffset;
    // With offset 0, going from 90 to -90 aims at 180 for the first frame; once the yaw is, say,
    // 102, the shorter way to -90 is 168 degrees onward through 180, so the real target takes
    // over.
    targetRotation = target;
    const float step = rotationSpeed * TimeManager::FrameTime();
    const float delta = Fold(target - yaw_);
    yaw_ = Fold(yaw_ + std::clamp(delta, -step, step));

    Host::Transform& t = Transform();
    const Host::Vector3 scale{cachedScale_.x * std::sin(yaw_ * Host::Mathf::Deg2Rad), cachedScale_.y, cachedScale_.z};
    if (t.LocalScale() != scale) t.LocalScale(scale);
    if (dontRotateInZ) {
        const float upright = t.Parent() ? -t.Parent()->Rotation() : 0.0f;
        if (t.LocalRotation() != Host::Mathf::Repeat360(upright)) t.LocalRotation(upright);
    }
}

} // namespace Kinetra
