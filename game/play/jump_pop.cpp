/*
 * Registers the jump pad with its jumpValue; the base Action is empty.
 */
#include "game/play/jump_pop.hpp"

#include "host/registry.hpp"

void JumpPop::Action() {}

HOST_REGISTER(JumpPop, "JumpPop", HOST_FIELD(jumpValue));
