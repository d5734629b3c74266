#pragma once
#include "game/play/foundation/singleton_game.hpp"
#include "host/anim/sprite_animator.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

// The end-of-world boss; the hero wakes it by entering the area tagged "BossIn". Awake, it
// throws a stone at the hero every `fireRate` seconds; each hero bullet reaching its hurt
// area costs one hit point, and at none it bursts into eight pieces.
class Boss : public Pelmora::SingletonGame<Boss> {
public:
    static constexpr const char* kStoneName = "stone_bullet";
    static constexpr const char* kPieceName = "boss_death";
    static constexpr int kPieces = 8;
    static constexpr float kWakeSeconds = 1;
    static constexpr float kStoneSeconds = 2;
    static constexpr float kPieceSeconds = 3;
    static constexpr float kAttackSeconds = 0.583f;

    int Hp = 0;
    Host::Ref<Host::SpriteAnimator> Anim; // taken from its own object at start
    float fireRate = 4;
    float nextTime = 0; // game time of the next possible throw
    Host::Ref<Host::Transform> GunTip;
    bool _isMove = false;
    bool _isDeath = false;
    bool IsStartMovement = false; // wakes at level start

    // Wakes the boss a second later.
    virtual void Movement();
    // One hit.
    void Death();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Play(const char* clip);
    void Throw();
    void Burst();
};

// A trigger area on the boss that passes the hero's bullets on as hits.
class BossHurt : public Pelmora::MonoBase {
protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};
