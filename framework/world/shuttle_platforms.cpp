/*
 * Shuttles a platform between two world coordinates on one axis. Init turns the offsets into
 * extents around the starting position, so it has to run before DoMove. Both DoMove methods pass
 * their extents and speed to ShuttleStep, which moves the platform and reverses speed through the
 * reference; its answer tells them when to deactivate.
 */
#include "framework/world/shuttle_platforms.hpp"

#include "framework/core/time_manager.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(UpAndDownPlatform, "Kinetra::UpAndDownPlatform", HOST_BASE(ParentOnStandPlatform),
              HOST_ORDER(-400), HOST_FIELD(topOffset), HOST_FIELD(bottomOffset), HOST_FIELD(speed));
HOST_REGISTER(BackAndForthPlatform, "Kinetra::BackAndForthPlatform", HOST_BASE(ParentOnStandPlatform),
              HOST_ORDER(-400), HOST_FIELD(rightOffset), HOST_FIELD(leftOffset), HOST_FIELD(speed));

namespace {

// One frame of a shuttle along one world axis (0 x, 1 y) between `low` and `high`.
// Answers whether it turned round.
bool ShuttleStep(Host::Transform& t, int axis, float low, float high, float& speed) {
    auto coord = [&] { return axis == 0 ? t.Position().x : t.Position().y; };
    const float at = coord();
    // At or beyond the end the platform turns without moving this frame. The sign of the speed is
    // tested too, so one that is outside but heading back isn't turned again.
    if (speed > 0 && at >= high) {
        speed = -speed;
        return true;
    }
    if (speed < 0 && at <= low) {
        speed = -speed;
        return true;
    }
    if (speed == 0) return false;
    const float step = speed * TimeManager::FrameTime();
    t.Translate(axis == 0 ? Host::Vector3{step, 0, 0} : Host::Vector3{0, step, 0}, Host::Space::Self);
    const float now = coord();
    const bool past = speed > 0 ? now > high : now < low;
    if (!past) return false;
    // Back to where it stood before the step.
    const float end = speed > 0 ? high : low;
    // With high 5, a step of 0.3 from 4.9 lands on 5.2, which is 0.2 too far; 5 - (0.3 - 0.2)
    // gives 4.9 again. The signs work out the same way at the low end.
    const float back = end - (step - (now - end));
    Host::Vector3 p = t.Position();
    (axis == 0 ? p.x : p.y) = back;
    t.Position(p);
    speed = -speed;
    return true;
}

} // namespace

void UpAndDownPlatform::Init() {
    ParentOnStandPlatform::Init();
    CheckUnitScale(*this, kMovingPlatformScaleError);
    const float y = Transform().Position().y;
    // The extents are fixed here, so moving the platform later doesn't shift its range.
    bottomExtent = y - bottomOffset;
    topExtent = y + topOffset;
}

void UpAndDownPlatform::DoMove() {
    if (ShuttleStep(Transform(), 1, bottomExtent, topExtent, speed) &&
        automaticDeactivation == PlatformDeactivationType::DEACTIVATE_ON_EXTENT) {
        // speed is already reversed, so the platform heads back when it is next activated.
        Activated(false);
        OnPlatformDeactivated(nullptr);
    }
}

void BackAndForthPlatform::Init() {
    ParentOnStandPlatform::Init();
    CheckUnitScale(*this, kMovingPlatformScaleError);
    const float x = Transform().Position().x;
    // A start at x 10 with leftOffset 2 and rightOffset 3 gives a range of 8 to 13.
    leftExtent = x - leftOffset;
    rightExtent = x + rightOffset;
}

void BackAndForthPlatform::DoMove() {
    if (ShuttleStep(Transform(), 0, leftExtent, rightExtent, speed) &&
        automaticDeactivation == PlatformDeactivationType::DEACTIVATE_ON_EXTENT) {
        Activated(false);
        OnPlatformDeactivated(nullptr);
    }
}

} // namespace Kinetra
