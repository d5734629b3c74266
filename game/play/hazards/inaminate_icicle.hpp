#pragma once
#include "game/play/hazards/inaminate_object_base.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

// Hangs until something crosses the line from `a` to `b`, then falls as a solid body and is
// removed 2 s later.
class InaminateIcicle : public InaminateObjectBase {
public:
    static constexpr float kLifeAfterFall = 2;

    Host::Ref<Host::Transform> a;
    Host::Ref<Host::Transform> b;
    int mask = 0; // layers that set it off
    bool IsAction = false;

    void Explosion() override { ExplodeHere(); }

protected:
    void OnUpdate() override;

private:
    void Fall();
};
