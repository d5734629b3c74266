#pragma once
#include <cstdint>

#include "game/play/foundation/singleton_game.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Host {
class Animator;
class BoxCollider2D;
class Collider2D;
class GameObject;
class Transform;
} // namespace Host
namespace Kinetra {
class Character;
}

// The animator states the hero plays by name (it also plays "DEATH").
struct TorvikAnimationConstants {
    static constexpr const char* IDLE = "IDLE";
    static constexpr const char* ATTACK = "ATTACK";
    static constexpr const char* HURT = "HURT";
};

// The game's hero. It sits on a child object of the framework character, which runs, jumps
// and collides; the hero adds its own contact rules (enemies, hazards, eggs, items, the boss
// area), being hurt and dying, the skateboard, the item effects, the weapons, riding
// platforms and bouncing on jump pads. It answers the framework's hero hooks while it lives.
//
// Its own object carries the tag "Hero" (set when it is created): the character's object is
// the one tagged "Player", so level triggers meet the hero once, and the hero's bullets fly
// through the hero's own trigger.
class Torvik : public Pelmora::SingletonGame<Torvik> {
public:
    static constexpr const char* kTag = "Hero";
    static constexpr const char* kSkateBoardOverride = "TorvikSkateBoard";
    static constexpr float kHurtSeconds = 1;
    static constexpr float kFairySeconds = 10;
    static constexpr float kEggPlantSeconds = 2;
    static constexpr int kHurtBars = 2;
    static constexpr int kFairyScore = 50;
    static constexpr float kBounceHeight = 1.5f;
    static constexpr int kFanRays = 4;
    static constexpr float kFanRayLength = 0.25f;

    // ---- Settings
    Host::Ref<Kinetra::Character> character; // the parent's character; found there when unset
    Host::Ref<Host::Animator> anim;
    Host::Ref<Host::BoxCollider2D> box2D; // its bottom edge starts the ray fans; found on this object when unset
    int itemMask = 0;     // layers of the jump-pad rays
    int platformMask = 0; // layers of the platform rays
    Host::Ref<Host::Transform> gunTip;
    float fireRate = 0.4f; // seconds between shots
    Host::Vector3 checkPointPos;
    float nextTime = 0; // game time before which no shot leaves

    // ---- State
    bool IsHurt() const { return isHurt_; }
    bool IsDeath() const { return isDeath_; }
    bool IsSkateBoard() const { return isSkateBoard_; }
    // The finish sets it (no animation override, nothing stored).
    void IsSkateBoard(bool on) { isSkateBoard_ = on; }
    bool IsLumifaeFairy() const { return isLumifaeFairy_; }
    bool IsFlower() const { return isFlower_; }
    bool IsStoneAx() const { return isStoneAx_; }
    bool IsFireBall() const { return isFireBall_; }
    bool IsFire() const { return isFire_; }
    void IsFire(bool on) { isFire_ = on; }

    // ---- Contact, effects, lifecycle
    // 2 segments off the energy bar every time; the hurt animation and its 1 s only when not
    // already hurt.
    void Hurt();
    // Runs once: the hero falls off the level and the continue popup opens.
    void Death();
    void LoseSkateBoard();
    // Bounces the hero `jump` high (a jump pad).
    void JumpPop(float jump);
    // Moves the character (the hero's parent) to `position`.
    void SetPosition(Host::Vector3 position);
    void SetCheckPoint(Host::Vector3 position) { checkPointPos = position; }
    void GoToCheckPoint();

    // ---- Item effects
    void ExtraLifeDoll();
    void HoneyBee();
    void Key();
    void BonusPot();
    void ControlPad();
    void Milk();
    void RubyRing();
    void Flower();
    void Skateboard();
    void LumifaeFairy();
    void EggPlant();

    // ---- Weapons (at most one is held)
    void StoneAx();
    void FireBall();
    void Shoot();

    // The character this hero drives (the setting, else the parent's).
    Kinetra::Character* Character() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Host::Collider2D& other) override;

private:
    void FireLoop();
    void JumpPadFan();
    void PlatformFan();
    void Bounce(float height);
    void FairyDestroys(Host::GameObject& other);
    void HitByHazard(Host::GameObject& other);
    void SpawnExplosionAtHero();

    bool isHurt_ = false;
    bool isDeath_ = false;
    bool isSkateBoard_ = false;
    bool isLumifaeFairy_ = false;
    bool isFlower_ = false;
    bool isStoneAx_ = false;
    bool isFireBall_ = false;
    bool isFire_ = false;
};
