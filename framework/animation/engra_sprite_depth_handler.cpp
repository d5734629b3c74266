/*
 * Converts the mob's z layer into a sorting order, touching the renderer only when the layer
 * changes.
 */
#include "framework/animation/engra_sprite_depth_handler.hpp"

#include "framework/core/mob.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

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
    // With order 12, layer 3 and multipler 2 the offset is 6; moving to layer 5 then gives 6 + 10
    // = 16.
    offset = spriteRenderer->sortingOrder - currentZLayer * multipler;
}

void EngraSpriteDepthHandler::OnUpdate() {
    if (!animatable || !spriteRenderer) return;
    const int layer = animatable->ZLayer();
    // A multipler altered at run time therefore takes effect at the next layer change.
    if (layer == currentZLayer) return;
    spriteRenderer->sortingOrder = offset + layer * multipler;
    currentZLayer = layer;
}

} // namespace Kinetra
