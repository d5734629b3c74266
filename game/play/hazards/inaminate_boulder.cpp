#include "game/play/hazards/inaminate_boulder.hpp"

#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

void InaminateBoulder::OnCreate() {
    GameBase::OnCreate();
    // It waits in place until woken; a rolling body that turned would roll off its own axis.
    if (Host::Rigidbody2D* body = rigid.Get()) {
        body->FreezeRotation(true);
        if (!IsMove) body->IsKinematic(true);
    }
}

void InaminateBoulder::Movement() {
    if (Host::Rigidbody2D* body = rigid.Get()) {
        body->FreezeRotation(true);
        body->IsKinematic(false);
    }
    IsMove = true;
}

void InaminateBoulder::OnUpdate() {
    if (!IsMove) return;
    trans->Translate({-speed * GameObject().GetEngine().DeltaTime(), 0, 0}, Host::Space::Self);
}

HOST_REGISTER(InaminateBoulder, "InaminateBoulder", HOST_FIELD(score), HOST_FIELD(speed), HOST_FIELD(IsMove));
