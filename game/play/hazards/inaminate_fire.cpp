/*
 * Registers the hazard with its score as a field.
 */
#include "game/play/hazards/inaminate_fire.hpp"

#include "host/core/registry.hpp"

HOST_REGISTER(InaminateFire, "InaminateFire", HOST_FIELD(score));
