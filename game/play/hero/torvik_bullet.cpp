/*
 * Launches the hero's pooled bullets and decides what each contact does, by the tag of the object
 * touched. Move gives the push and books the latest return to the pool; a contact that counts
 * returns the bullet sooner. The subclasses supply the speed and the effect on hazards.
 */
#include "game/play/hero/torvik_bullet.hpp"

#include "game/play/enemies/enemy_base.hpp"
#include "game/play/hazards/inaminate_fire.hpp"
#include "game/play/items/item_base.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/core/registry.hpp"

void TorvikBullet::Move(float scale, Host::Vector3 origin) {
    // Only the sign counts, and 0 goes left. A stone with scale -1 gets the force (-220, 80) and
    // the velocity (-5, 1.5).
    const float d = scale > 0 ? 1.0f : -1.0f;
    if (Host::Rigidbody2D* body = rigid.Get()) {
        body->AddForceAtPosition({kForceX * d, kForceY}, {origin.x, origin.y});
        body->Velocity({SpeedX() * d, kVelocityY});
        body->AddTorque(kTorque);
    }
    Pelmora::PoolUtils::Despawn(Transform(), kLifeSeconds);
}

void TorvikBullet::GiveBack() { Pelmora::PoolUtils::Despawn(Transform()); }

void TorvikBullet::OnTriggerEnter2D(Host::Collider2D& other) {
    if (!GameObject().ActiveInHierarchy()) return; // given back earlier in this step
    Host::GameObject& obj = other.GameObject();
    // Untagged objects count as level geometry. Tags not named in this chain let the bullet fly
    // on.
    if (obj.CompareTag(Tags::Untagged) || obj.CompareTag(Tags::Inaminate)) {
        HitInaminate(obj);
        GiveBack();
    } else if (obj.CompareTag(Tags::Egg)) {
        // Every egg stops the bullet; a hidden one stays shut (only the hero opens it).
        if (IEgg* egg = obj.GetComponent<IEgg>()) egg->Catch(GameObject());
        GiveBack();
    } else if (obj.CompareTag(Tags::Enemy)) {
        EnemyBase* enemy = obj.GetComponent<EnemyBase>();
        // A second bullet in the same step finds the enemy dead already and scores nothing.
        if (enemy && !enemy->IsDeath && !obj.IsDestroying()) {
            // Score and position are read before Death, so they do not depend on what it leaves of
            // the enemy.
            if (LifeAndScore* points = LifeAndScore::Instance()) points->UpdateScore(enemy->score, &obj.Transform());
            enemy->Death();
        }
        GiveBack();
    }
}

void TorvikBulletFireBall::HitInaminate(Host::GameObject& other) {
    InaminateObjectBase* hazard = other.GetComponent<InaminateObjectBase>();
    // Plain geometry has no hazard component, and a fire withstands the shot; the caller still
    // gives the bullet back.
    if (!hazard || other.GetComponent<InaminateFire>()) return;
    if (LifeAndScore* points = LifeAndScore::Instance()) points->UpdateScore(hazard->score, &other.Transform());
    hazard->Explosion();
}

HOST_REGISTER(TorvikBulletStone, "TorvikBulletStone");
HOST_REGISTER(TorvikBulletFireBall, "TorvikBulletFireBall");
