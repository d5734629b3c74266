#pragma once
#include "game/play/foundation/mono_base.hpp"

// The pooled "Explosion" effect: each spawn gives itself back after `timeDestroy` seconds.
class Explosion : public Pelmora::MonoBase {
public:
    float timeDestroy = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
