/*
 * Walks while there is input and otherwise lets the remaining velocity decay into a slide. DoMove
 * slows the stored velocity by friction, cuts it to zero near rest and moves the character by what
 * is left. AnimationState reads that same velocity to tell a slide from standing still.
 */
#include "framework/movements/ground/ground_movement_digital_with_slide.hpp"

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/properties/tagged_property.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_DigitalWithSlide, "Kinetra::GroundMovement_DigitalWithSlide",
              HOST_BASE(GroundMovement_Digital), HOST_FIELD(friction), HOST_FIELD(quiesceSpeed),
              KINETRA_TAG(friction, "friction"));

Movement* GroundMovement_DigitalWithSlide::Init(Character* c, std::vector<MovementVariable>& movementData) {
    GroundMovement_Digital::Init(c, movementData);
    // Slots 1 and 2 are set together; short data leaves both fields unchanged.
    if (movementData.size() >= 3) {
        friction = movementData[FrictionIndex].FloatValue();
        quiesceSpeed = movementData[QuiesceSpeedIndex].FloatValue();
    } else {
        Host::Log::Error("Invalid mvoement data");
    }
    return this;
}

void GroundMovement_DigitalWithSlide::DoMove() {
    if (!character) return;
    const int h = DigitalInput();
    if (h != 0) {
        Walk(h, ApplyFriction(speed));
        return;
    }
    const float dt = TimeManager::FrameTime();
    // A surface friction of -1 means the surface has none of its own, so the movement's value is
    // used.
    const float f = character->Friction() == -1 ? friction : character->Friction();
    const float vx = character->Velocity().x;
    if (vx > 0) {
        // The loss is proportional to speed: 5 at friction 5 over 0.02 s drops to 4.5. Such a
        // decay never quite reaches zero, hence the cut below.
        character->AddVelocity(-f * vx * dt, 0, false);
        // The signed comparison also catches a long frame in which friction pushed the velocity
        // past zero.
        if (character->Velocity().x < quiesceSpeed) character->SetVelocityX(0);
    } else if (vx < 0) {
        character->AddVelocity(-f * vx * dt, 0, false);
        if (character->Velocity().x > -quiesceSpeed) character->SetVelocityX(0);
    }
    // The slide goes on the way the walk went: the stored velocity already carries any gravity flip.
    const float slide = character->Velocity().x;
    if (slide != 0) character->Translate(slide * dt, 0, false);
}

Kinetra::AnimationState GroundMovement_DigitalWithSlide::AnimationState() const {
    if (DigitalInput() != 0) return Kinetra::AnimationState::WALK;
    return character && character->Velocity().x != 0 ? Kinetra::AnimationState::SLIDE
                                                     : Kinetra::AnimationState::IDLE;
}

} // namespace Kinetra
