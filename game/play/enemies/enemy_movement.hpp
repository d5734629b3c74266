#pragma once
#include <string>

#include "game/play/enemies/enemy_base.hpp"
#include "host/core/ref.hpp"
#include "host/render/named_enum.hpp"

enum class EnemyDirectionEnum { Left = 0, Right = 1 };
namespace Host {
HOST_ENUM_NAMES(EnemyDirectionEnum, {"Left", EnemyDirectionEnum::Left}, {"Right", EnemyDirectionEnum::Right});
}

class EnemyBullet;

// A walker (or a snail, which crawls one frame's step every half second) that moves left or
// right at a constant speed once woken, and shoots one shot at a time.
class EnemyMovement : public EnemyBase {
public:
    static constexpr const char* kBulletName = "corba_bullet";
    static constexpr float kSnailPause = 0.5f;
    static constexpr float kBulletSeconds = 4;

    float speed = 0;
    EnemyDirectionEnum direction = EnemyDirectionEnum::Left;
    bool IsSnail = false;
    bool IsShoot = false;
    float fireRate = 4;
    float nextTime = 0; // game time of the next shot
    bool IsMove = false;
    std::string IdBullet; // marks this shooter's shots

    void Movement() override { IsMove = true; }
    void Death() override;
    void PlayMove() { IsMove = true; }
    void StopMove() { IsMove = false; }
    void Shoot();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Host::Ref<EnemyBullet> shot_; // the last shot spawned
};
