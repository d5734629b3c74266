#pragma once
#include "game/play/foundation/game_base.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

class PlatformMovement;
class Torvik;

// The sky passage: a lift that sets off when the player waits on its area, carries the hero
// up to `collideSky`, puts him at `pointEnd` on the camera's path 1, and brings him back to
// `collideGround` on path 0 once he has dropped to that height. It works once per level.
class GotoSky : public GameBase {
public:
    static constexpr float kReach = 1; // how far off the passage's x the hero may be at the top

    Host::Ref<::PlatformMovement> PlatformMovement; // the lift
    Host::Ref<Host::Transform> collideSky;          // the height that ends the ascent
    Host::Ref<Host::Transform> collideGround;       // the height and place of the return
    Host::Ref<Host::Transform> pointEnd;            // where the hero arrives above
    bool IsEndSky = false;
    bool IsEndGround = false;

protected:
    void OnUpdate() override;
    void OnTriggerEnter2D(Host::Collider2D& other) override;
    void OnTriggerExit2D(Host::Collider2D& other) override;

private:
    Torvik* Hero();
    // The fade and the camera's path, for a hero who has just been moved.
    void Arrive(int pathIndex);
    Host::Ref<Torvik> hero_;
};
