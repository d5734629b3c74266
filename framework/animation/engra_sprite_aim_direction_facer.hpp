#pragma once
#include "framework/animation/engra_sprite_direction_facer.hpp"

namespace Kinetra {

class ProjectileAimer;

// Mirrors the sprite to the side the mob aims at (the aimer among its children), not the side
// it moves to; an aim straight up or down keeps the present side.
class EngraSpriteAimDirectionFacer : public EngraSpriteDirectionFacer {
protected:
    void OnStart() override;
    void OnUpdate() override;

    Host::Ref<ProjectileAimer> myAimer;
};

} // namespace Kinetra
