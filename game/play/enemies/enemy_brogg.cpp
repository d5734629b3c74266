/*
 * Runs the frog as a small state machine over IsJumpComplete, IsIdle, IsGround and IsMove. Each
 * update shifts it left if moving, probes the ground, then either starts a rest or makes a hop.
 * The rest's timer clears the flags, which sends the next update into the hop branch.
 */
#include "game/play/enemies/enemy_brogg.hpp"

#include "game/play/util/pelmora_ray_cast.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

void EnemyBrogg::OnUpdate() {
    if (IsMove) Transform().Translate({-speed * GameObject().GetEngine().DeltaTime(), 0, 0});
    if (const Host::BoxCollider2D* box = box2D.Get()) {
        // Each ray overwrites the answer, so the rightmost ray decides.
        for (int i = 0; i < kGroundRays; ++i)
            Pelmora::PelmoraRayCast::RayCastCollider(*box, i, kGroundRays, Pelmora::RayDirection::Down,
                                                     kGroundRayLength, mask, 0.0f, Host::Color{},
                                                     [this](Host::Collider2D* hit) { IsGround = hit != nullptr; });
    }
    if (IsGround && IsJumpComplete) {
        // IsIdle lets one landing start one timer. An unwoken frog has IsMove false, so it stays
        // put after its first hop.
        if (!IsIdle && IsMove) {
            IsMove = false;
            IsIdle = true;
            PlayAnim(EAnim.idle);
            Invoke(timeInGround, [this] {
                // A frog killed while resting still exists during its fall, and a hop now would
                // overwrite the fall's velocity.
                if (IsDeath) return;
                IsJumpComplete = false;
                IsIdle = false;
                IsMove = true;
                Hop();
            });
        }
    } else if (!IsJumpComplete && !IsIdle) {
        IsJumpComplete = true;
        PlayAnim(EAnim.jump);
        Hop();
    }
}

void EnemyBrogg::Hop() {
    // Sets the velocity rather than adding to it, so the timer's hop and the next update's hop do
    // not add up.
    if (Host::Rigidbody2D* body = rigid.Get()) body->Velocity({0, jumpHeight});
}

void EnemyBrogg::Death() {
    if (IsDeath) return;
    IsDeath = true;
    DropEnemy();
}

HOST_REGISTER(EnemyBrogg, "EnemyBrogg", HOST_FIELD(EAnim), HOST_FIELD(score), HOST_FIELD(HP), HOST_FIELD(speed),
              HOST_FIELD(timeInGround), HOST_FIELD(jumpHeight), HOST_FIELD(mask), HOST_FIELD(IsJumpComplete),
              HOST_FIELD(IsIdle), HOST_FIELD(IsGround), HOST_FIELD(IsMove));
