#pragma once
#include "game/play/foundation/mono_base.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

// A check point: it notices the "Player" and does nothing more.
class CheckPoint : public Pelmora::MonoBase {
public:
    Host::Ref<Host::Transform> Point;

protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};
