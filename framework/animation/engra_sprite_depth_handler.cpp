#include "framework/character/engra_sprite_depth_handler.hpp"

#include "framework/character/mob.hpp"
#include "host/game_object.hpp"
#include "host/log.hpp"
#include "host/registry.hpp"

namespace Kinetra {

HOST_REGISTER(EngraSpriteDepthHandler, "Kinetra::EngraSpriteDepthHandler", HOST_FIELD(multipler));

void EngraSpriteDepthHandler::OnStart() {
    animatable.Reset(GetComponentInParent<IMob>());
    if (!animatable) Host::Log::Error("Depth Handler facer can't find the animatable reference");
    spriteRenderer.Reset(GetComponent<Host::SpriteRenderer>());
    if (!spriteRenderer)
        Host::Log::Error("Depth Handler must be placed on the same object as the SpriteRenderer");
    if (!animatable || !spriteRenderer) return;
    currentZLayer = animatable->ZLayer();
    offset = spriteRenderer->sortingOrder - currentZLayer * multipler;
}

void EngraSpriteDepthHandler::OnUpdate() {
    if (!animatable || !spriteRenderer) return;
    const int layer = animatable->ZLayer();
    if (layer == currentZLayer) return;
    spriteRenderer->sortingOrder = offset + layer * multipler;
    currentZLayer = layer;
}

} // namespace Kinetra
