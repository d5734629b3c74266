#pragma once
#include "framework/platforms/platform.hpp"

namespace Kinetra {

// The base of every platform that carries what stands on it and runs its own motion once a
// frame (DoMove) while activated. Landing and leaving work the on-stand and on-leave
// activation settings, raising their event on every landing, not only on a change.
class ParentOnStandPlatform : public Platform {
public:
    bool parentOnHeadCollission = false;

    bool CustomCollide(PlatformCollisionArgs& args) override;
    void Parent(IMob* mob) override;
    void UnParent(IMob* mob) override;
    virtual void DoMove() {}

    void OnUpdate() override {
        if (Activated()) DoMove();
    }
};

// Logs `text` as an error when the component's world scale is not exactly one.
void CheckUnitScale(const Host::Component& platform, const char* text);

// The scale warning of the moving platforms.
inline constexpr const char* kMovingPlatformScaleError =
    "Moving platforms should have a scale of (1,1,1). If you wish to make them larger change the size of the "
    "collider "
    "and make the visual component a child of the platform.";

} // namespace Kinetra
