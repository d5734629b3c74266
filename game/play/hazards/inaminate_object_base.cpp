#include "game/play/hazards/inaminate_object_base.hpp"

#include "game/play/util/pool_utils.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/physics/physics2d.hpp"

void InaminateObjectBase::ExplodeHere() {
    Pelmora::PoolUtils::Spawn("Explosion", Transform().Position());
    GameObject().GetEngine().Destroy(GameObject());
}

// ---------------------------------------------------------------- boulder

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

// ---------------------------------------------------------------- icicle

void InaminateIcicle::OnUpdate() {
    if (IsAction) return;
    const Host::Transform* from = a.Get();
    const Host::Transform* to = b.Get();
    if (!from || !to) return;
    const Host::Vector3 p = from->Position(), q = to->Position();
    if (Host::Physics2D::Linecast({p.x, p.y}, {q.x, q.y}, static_cast<uint32_t>(mask))) Fall();
}

void InaminateIcicle::Fall() {
    IsAction = true;
    Host::Rigidbody2D* body = rigid.Get();
    if (!body) {
        body = &GameObject().AddComponent<Host::Rigidbody2D>();
        rigid = body;
    }
    body->IsKinematic(false);
    body->GravityScale(1);
    if (Host::BoxCollider2D* box = box2D.Get()) box->IsTrigger(false);
    Invoke(kLifeAfterFall, [this] { GameObject().GetEngine().Destroy(GameObject()); });
}

HOST_REGISTER(InaminateRock, "InaminateRock", HOST_FIELD(score));
HOST_REGISTER(InaminateFire, "InaminateFire", HOST_FIELD(score));
HOST_REGISTER(InaminateBoulder, "InaminateBoulder", HOST_FIELD(score), HOST_FIELD(speed), HOST_FIELD(IsMove));
HOST_REGISTER(InaminateIcicle, "InaminateIcicle", HOST_FIELD(score), HOST_FIELD(a), HOST_FIELD(b), HOST_FIELD(mask),
              HOST_FIELD(IsAction));
