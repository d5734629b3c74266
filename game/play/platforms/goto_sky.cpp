/*
 * Moves the hero between ground and sky in two steps, recorded in IsEndSky and IsEndGround. The
 * trigger callbacks only start or cancel the lift's delayed departure, while OnUpdate compares the
 * hero's height with the markers and moves him. Each step ends with Arrive, which flashes the fade
 * and switches the camera path.
 */
#include "game/play/platforms/goto_sky.hpp"

#include <cmath>

#include "game/play/camera/camera_script.hpp"
#include "game/play/level/game_manager.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/foundation/tags.hpp"
#include "game/play/hero/torvik.hpp"
#include "host/core/engine.hpp"
#include "host/physics/collider2d.hpp"
#include "host/core/registry.hpp"

void GotoSky::OnTriggerEnter2D(Host::Collider2D& other) {
    if (!other.GameObject().CompareTag(Tags::Player)) return;
    if (::PlatformMovement* lift = PlatformMovement.Get()) lift->RunPath();
}

void GotoSky::OnTriggerExit2D(Host::Collider2D& other) {
    if (!other.GameObject().CompareTag(Tags::Player)) return;
    // Leaving the area cancels only a start that is still waiting; a lift already under way keeps
    // moving.
    if (::PlatformMovement* lift = PlatformMovement.Get()) lift->KillStartTime();
}

// Looked up, never made: a passage without a hero has nothing to carry.
Torvik* GotoSky::Hero() {
    if (!hero_) hero_ = GameObject().GetEngine().FindObjectOfType<Torvik>();
    return hero_.Get();
}

void GotoSky::Arrive(int pathIndex) {
    Host::Engine& engine = GameObject().GetEngine();
    if (GameManager* manager = engine.FindObjectOfType<GameManager>()) manager->ShowFadeCaamera();
    if (CameraPath::CameraScript* camera = engine.FindObjectOfType<CameraPath::CameraScript>())
        camera->SetPathIndex(pathIndex);
}

void GotoSky::OnUpdate() {
    if (IsEndGround) return;
    Torvik* hero = Hero();
    if (!hero) return;
    const Host::Vector3 at = hero->Transform().Position();
    if (!IsEndSky) {
        const Host::Transform* sky = collideSky.Get();
        // The hero must be at or above the marker and within kReach of the passage: with the
        // passage at x 5, he counts from 4 to 6.
        if (!sky || at.y < sky->Position().y || std::fabs(at.x - trans->Position().x) > kReach) return;
        if (const Host::Transform* end = pointEnd.Get()) hero->SetPosition(end->Position());
        Arrive(1);
        if (::PlatformMovement* lift = PlatformMovement.Get()) lift->StopPath();
        IsEndSky = true;
        // The ground test waits for a later update, because `at` still holds the position from
        // before the move.
        return;
    }
    const Host::Transform* ground = collideGround.Get();
    if (!ground || at.y > ground->Position().y) return;
    hero->SetPosition(ground->Position());
    Arrive(0);
    IsEndGround = true;
}

HOST_REGISTER(GotoSky, "GotoSky", HOST_FIELD(PlatformMovement), HOST_FIELD(collideSky), HOST_FIELD(collideGround),
              HOST_FIELD(pointEnd));
