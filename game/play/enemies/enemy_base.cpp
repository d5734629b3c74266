/*
 * Gives a killed enemy its death fall. Nothing here guards against a second call, so the deriving
 * Death methods check and set IsDeath first.
 */
#include "game/play/enemies/enemy_base.hpp"

#include "game/play/audio/sound_utils.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

void EnemyBase::DropEnemy() {
    SoundUtils::TorvikEnemyDeath();
    if (Host::Rigidbody2D* body = rigid.Get()) {
        // Forces and gravity act on dynamic bodies only, so the type changes before any push.
        body->BodyType(Host::RigidbodyType2D::Dynamic);
        body->GravityScale(1);
        body->FreezeRotation(false);
    }
    // With its collider off, the falling body passes through the ground.
    if (Host::BoxCollider2D* box = box2D.Get()) box->Enabled(false);
    if (Host::Rigidbody2D* body = rigid.Get()) {
        const Host::Vector3 at = Transform().Position();
        body->AddForceAtPosition({50, 50}, {at.x, at.y});
        body->Velocity({1.5f, 3});
        body->AddTorque(-360);
    }
    GameObject().GetEngine().Destroy(GameObject(), kDropSeconds);
}

HOST_STRUCT(EnemyAnimation, HOST_FIELD(idle), HOST_FIELD(jump), HOST_FIELD(death), HOST_FIELD(attack),
            HOST_FIELD(hurt));
