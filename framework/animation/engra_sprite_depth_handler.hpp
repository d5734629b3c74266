#pragma once
#include "host/core/component.hpp"
#include "host/render/sprite_renderer.hpp"

namespace Kinetra {

class IMob;

// Keeps the sprite of a character or enemy drawn in front of or behind others by its z layer:
// sorting order = offset + ZLayer * multipler, where the offset is what the renderer's order
// was at start beyond the mob's layer then.
class EngraSpriteDepthHandler : public Host::Component {
public:
    int multipler = 1;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Host::Ref<IMob> animatable;
    Host::Ref<Host::SpriteRenderer> spriteRenderer;
    int offset = 0;
    int currentZLayer = 0;
};

} // namespace Kinetra
