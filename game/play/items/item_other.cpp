/*
 * Registers the placeholder item under its name; it has no fields.
 */
#include "game/play/items/item_other.hpp"

#include "host/core/registry.hpp"

HOST_REGISTER(ItemOther, "ItemOther");
