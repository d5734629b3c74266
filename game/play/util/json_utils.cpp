/*
 * Reads a text resource through the current engine, giving none without an engine or when the path
 * check refuses.
 */
#include "game/play/util/json_utils.hpp"

#include "host/core/engine.hpp"
#include "host/core/resource_path.hpp"

std::optional<std::string> JsonUtils::ParserContentDataToText(std::string_view path) {
    Host::Engine* engine = Host::Engine::Current();
    if (!engine || !Host::IsSafeResourcePath(path)) return std::nullopt;
    return engine->LoadTextResource(path);
}
