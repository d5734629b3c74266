#pragma once
#include "game/play/singleton_game.hpp"
#include "host/anim/animator.hpp"
#include "host/physics/collider2d.hpp"
#include "host/ref.hpp"

namespace Kinetra {
class Character;
}

// The hero script on a child of the framework character. (The level flow's view of it: the
// full hero replaces this on merge.)
class Torvik : public Pelmora::SingletonGame<Torvik> {
public:
    Host::Ref<Kinetra::Character> character;
    Host::Ref<Host::Animator> anim;
    Host::Ref<Host::BoxCollider2D> box2D;

    bool IsHurt = false;
    bool IsDeath = false;
    bool IsSkateBoard = false;

    // Ends the hero's life once: the character stops, the controls go off and the continue
    // popup opens.
    void Death();
};
