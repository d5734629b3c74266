/*
 * Registers the hazard with its score as a field.
 */
#include "game/play/hazards/inaminate_rock.hpp"

#include "host/core/registry.hpp"

HOST_REGISTER(InaminateRock, "InaminateRock", HOST_FIELD(score));
