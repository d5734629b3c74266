#pragma once
#include "game/play/foundation/mono_base.hpp"

// A death zone: a "Player" entering it dies.
class AreaDeath : public Pelmora::MonoBase {
protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
};
