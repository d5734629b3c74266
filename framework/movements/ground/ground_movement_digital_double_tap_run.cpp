/*
 * Decides from taps of the horizontal input when a run may take ground control, then moves the
 * character in the tapped direction. WantsGroundControl holds the tap logic and shares tapTimer,
 * tapDirection and isRunning with DoMove, while OnUpdate counts the timer down. That timer has two
 * uses: the wait for a second tap before a run, and the grace after letting go during one.
 * LosingControl wipes the run but arms checkForAutoStart, from which OnUpdate can set
 * autoStartRunning for the landing.
 */
#include "framework/movements/ground/ground_movement_digital_double_tap_run.hpp"

#include "framework/core/character.hpp"
#include "framework/input/input.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_DigitalDoubleTapRun, "Kinetra::GroundMovement_DigitalDoubleTapRun",
              HOST_BASE(GroundMovement_Digital), HOST_FIELD(cancelRunOnSideCollisions));

Movement* GroundMovement_DigitalDoubleTapRun::Init(Character* c,
                                                   std::vector<MovementVariable>& movementData) {
    GroundMovement_Digital::Init(c, movementData);
    if (movementData.size() >= 2)
        cancelRunOnSideCollisions = movementData[CancelRunOnSideCollisionIndex].BoolValue();
    else
        Host::Log::Error("Invalid movement data.");
    return this;
}

bool GroundMovement_DigitalDoubleTapRun::WantsGroundControl() {
    if (!character || !character->Grounded()) return false;
    Kinetra::Input* in = character->Input();
    if (!in) return false;
    const ButtonState state = in->HorizontalAxisState();
    const int h = in->HorizontalAxisDigital();

    if (isRunning) {
        if (state == ButtonState::DOWN && h == tapDirection) {
            // A fresh tap of the running direction ends the run.
            isRunning = false;
            return false;
        }
        // Holding the direction refills the timer to 0.1 s, so the grace starts to run out once
        // the key is let go.
        if (state == ButtonState::HELD && h == tapDirection) {
            tapTimer = switchTapTime;
            return true;
        }
        if (tapTimer > 0) {
            if (h != 0 && h == -tapDirection) {
                tapTimer = switchTapTime;
                tapDirection = h;
            }
            return true;
        }
        return false;
    }

    // A first tap is just recorded. With 0.33 s on the timer, a second tap 0.2 s later finds 0.13
    // s left and starts the run; one after 0.4 s finds tapDirection reset and counts as a first
    // tap again.
    if (tapDirection == 0 && state == ButtonState::DOWN) {
        tapTimer = secondTapTime;
        tapDirection = h;
        checkForAutoStart = false;
        return false;
    }
    const bool secondTap = state == ButtonState::DOWN && h == tapDirection && tapTimer > 0;
    // A resumed run waits until the character no longer moves upwards.
    if ((autoStartRunning && character->Velocity().y <= 0) || secondTap) {
        tapTimer = 0;
        tapDirection = h;
        isRunning = true;
        checkForAutoStart = false;
        return true;
    }
    return false;
}

void GroundMovement_DigitalDoubleTapRun::OnUpdate() {
    if (tapTimer > 0) {
        tapTimer -= TimeManager::FrameTime();
        // While running, the direction is kept because DoMove still steers by it.
        if (tapTimer <= 0 && !isRunning) tapDirection = 0;
    }
    if (!(checkForAutoStart || autoStartRunning) || !character) return;
    Kinetra::Input* in = character->Input();
    if (in && in->HorizontalAxisState() == ButtonState::HELD) {
        // Held through a jump: run again on landing.
        if (!character->Grounded()) autoStartRunning = true;
    } else {
        checkForAutoStart = false;
        autoStartRunning = false;
    }
}

void GroundMovement_DigitalDoubleTapRun::EndRun() {
    isRunning = false;
    autoStartRunning = false;
    tapTimer = 0;
    tapDirection = 0;
}

void GroundMovement_DigitalDoubleTapRun::DoMove() {
    if (!character) return;
    hittingSides = false;
    Kinetra::Input* in = character->Input();
    if (in && in->HorizontalAxisState() == ButtonState::DOWN && in->HorizontalAxisDigital() == -tapDirection)
        tapDirection = in->HorizontalAxisDigital();
    if (tapDirection != 0 &&
        CheckSideCollisions(*character, 1,
                            tapDirection == 1 ? RaycastType::SIDE_RIGHT : RaycastType::SIDE_LEFT)) {
        // EndRun zeroes tapDirection, so the Walk below gets direction 0 in this same frame.
        if (cancelRunOnSideCollisions)
            EndRun();
        else
            hittingSides = true;
    }
    Walk(tapDirection, ApplyFriction(speed));
}

void GroundMovement_DigitalDoubleTapRun::LosingControl() {
    EndRun();
    checkForAutoStart = true;
}

Kinetra::AnimationState GroundMovement_DigitalDoubleTapRun::AnimationState() const {
    return hittingSides ? Kinetra::AnimationState::PUSH : Kinetra::AnimationState::RUN;
}

} // namespace Kinetra
