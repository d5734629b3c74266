/*
 * Runs the boss from waking to bursting. Movement sets _isMove after a delay, and from then on
 * OnUpdate throws whenever the game time passes nextTime. Hits come from BossHurt, which calls
 * Death once for each player bullet entering its area. Stones and burst pieces come from the pool
 * and are handed back on a timer, while the boss object itself is destroyed.
 */
#include "game/play/enemies/boss.hpp"

#include "game/play/enemies/bullet_enemy_grenade.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/platform/random.hpp"
#include "host/render/sprite_renderer.hpp"

namespace {
// "image-1" to "image-8": the burst's pieces.
constexpr const char* kPieceSprites[Boss::kPieces] = {"image-1", "image-2", "image-3", "image-4",
                                                      "image-5", "image-6", "image-7", "image-8"};
} // namespace

void Boss::OnStart() {
    Anim = GetComponent<Host::SpriteAnimator>();
    if (IsStartMovement) Movement();
}

void Boss::Movement() {
    Invoke(kWakeSeconds, [this] { _isMove = true; });
}

void Boss::Play(const char* clip) {
    if (Host::SpriteAnimator* a = Anim.Get(); a && a->HasClip(clip)) a->Play(clip);
}

void Boss::OnUpdate() {
    if (_isDeath) return;
    const double now = GameObject().GetEngine().Time();
    // With nextTime left at 0, the first throw comes on the first update after waking.
    if (now > nextTime && _isMove) Throw();
}

void Boss::Throw() {
    // The next throw is counted from this one, not from the planned time, so a late frame shifts
    // the later throws too.
    nextTime = static_cast<float>(GameObject().GetEngine().Time()) + fireRate;
    Play("boss_attack");
    const Host::Transform* tip = GunTip.Get();
    const Host::Vector3 from = tip ? tip->Position() : Transform().Position();
    if (BulletEnemyGrenade* stone = Pelmora::PoolUtils::Spawn<BulletEnemyGrenade>(std::string_view(kStoneName), from)) {
        stone->Move(Pelmora::RayDirection::Left);
        // The return is scheduled even when Move finds no arc to the hero, so an unlaunched stone
        // does not stay in the scene.
        Pelmora::PoolUtils::Despawn(stone->Transform(), kStoneSeconds);
    }
    // A fireRate below kAttackSeconds would let this idle clip cut into the following attack.
    Invoke(kAttackSeconds, [this] { Play("boss_idle"); });
}

void Boss::Death() {
    if (_isDeath) return;
    // Hp counts the hits needed: 3 takes three, while 0 or less dies on the first.
    Hp -= 1;
    if (Hp > 0) return;
    _isMove = false;
    // Set before the burst, so a further hit cannot burst the boss twice.
    _isDeath = true;
    Burst();
    GameObject().GetEngine().Destroy(GameObject());
}

void Boss::Burst() {
    Host::Random& random = GameObject().GetEngine().Service<Host::Random>();
    const Host::Vector3 at = Transform().Position();
    for (const char* sprite : kPieceSprites) {
        Host::Transform* piece = Pelmora::PoolUtils::Spawn(std::string_view(kPieceName), at);
        // When the pool gives no piece, that one is skipped and the others still fly.
        if (!piece) continue;
        if (auto* renderer = piece->GameObject().GetComponent<Host::SpriteRenderer>()) renderer->SpriteName(sprite);
        if (auto* body = piece->GameObject().GetComponent<Host::Rigidbody2D>()) {
            body->AddForce({random.Range(-2.0f, 2.0f), static_cast<float>(random.Range(4, 8))},
                           Host::ForceMode2D::Impulse);
            body->Velocity({random.Range(-2.0f, 2.0f), static_cast<float>(random.Range(5, 10))});
            body->AddTorque(60);
        }
        Pelmora::PoolUtils::Despawn(*piece, kPieceSeconds);
    }
}

void BossHurt::OnTriggerEnter2D(Host::Collider2D& other) {
    if (!other.GameObject().CompareTag(Tags::BulletPlayer)) return;
    // The boss this area belongs to; else the scene's.
    Boss* boss = GetComponentInParent<Boss>();
    if (!boss) boss = GameObject().GetEngine().FindObjectOfType<Boss>();
    if (boss) boss->Death();
}

HOST_REGISTER(Boss, "Boss", HOST_FIELD(Hp), HOST_FIELD(fireRate), HOST_FIELD(nextTime), HOST_FIELD(GunTip),
              HOST_FIELD(IsStartMovement));
HOST_REGISTER(BossHurt, "BossHurt");
