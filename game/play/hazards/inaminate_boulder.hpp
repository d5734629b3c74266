#pragma once
#include "game/play/hazards/inaminate_object_base.hpp"

// Rolls left once the camera's wake-up area reaches it. Its rotation is frozen, so moving it
// along its own left axis stays horizontal while physics lets it fall and collide.
class InaminateBoulder : public InaminateObjectBase {
public:
    float speed = 0; // units per second
    bool IsMove = false;

    void Explosion() override { ExplodeHere(); }
    // Makes its body dynamic and sets it rolling.
    void Movement();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};
