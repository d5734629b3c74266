/*
 * Kills the hero when a collider tagged as the player enters; the hero comes from
 * Torvik::Instance, not from the collider.
 */
#include "game/play/level/area_death.hpp"

#include "game/play/foundation/tags.hpp"
#include "game/play/hero/torvik.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"

HOST_REGISTER(AreaDeath, "AreaDeath");

void AreaDeath::OnTriggerEnter2D(Host::Collider2D& other) {
    if (!other.GameObject().CompareTag(Tags::Player)) return;
    if (auto* hero = Torvik::Instance()) hero->Death();
}
