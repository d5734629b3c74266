/*
 * Tests a line between two points on update until something crosses it, then turns the hanging
 * hazard into a falling body with a timed removal.
 */
#include "game/play/hazards/inaminate_icicle.hpp"

#include <cstdint>

#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/physics/physics2d.hpp"

void InaminateIcicle::OnUpdate() {
    if (IsAction) return;
    const Host::Transform* from = a.Get();
    const Host::Transform* to = b.Get();
    if (!from || !to) return;
    const Host::Vector3 p = from->Position(), q = to->Position();
    if (Host::Physics2D::Linecast({p.x, p.y}, {q.x, q.y}, static_cast<uint32_t>(mask))) Fall();
}

void InaminateIcicle::Fall() {
    // Set first, so later updates return early and the fall starts once.
    IsAction = true;
    Host::Rigidbody2D* body = rigid.Get();
    if (!body) {
        body = &GameObject().AddComponent<Host::Rigidbody2D>();
        // Kept so that later users of the reference find the added body.
        rigid = body;
    }
    body->IsKinematic(false);
    body->GravityScale(1);
    // As a trigger it would pass through what it meets.
    if (Host::BoxCollider2D* box = box2D.Get()) box->IsTrigger(false);
    Invoke(kLifeAfterFall, [this] { GameObject().GetEngine().Destroy(GameObject()); });
}

HOST_REGISTER(InaminateIcicle, "InaminateIcicle", HOST_FIELD(score), HOST_FIELD(a), HOST_FIELD(b), HOST_FIELD(mask),
              HOST_FIELD(IsAction));
