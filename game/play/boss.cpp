/*
 * Registers the boss with a wake-up that does nothing unless overridden.
 */
#include "game/play/boss.hpp"

void Boss::Movement() {}

HOST_REGISTER(Boss, "Boss");
