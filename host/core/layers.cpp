/*
 * Holds the process-wide table of layer names and answers lookups both ways by scanning or
 * indexing it. Names from the data file go through SetName, so they overwrite single slots and
 * leave the others alone.
 */
#include "host/core/layers.hpp"

#include <array>

#include "host/core/data_value.hpp"
#include "host/core/log.hpp"

namespace Host {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    // Built on first use, so it is ready even for callers running during static initialisation.
    // Slot 3 and those from 6 up start unnamed.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed slot. For duplicate names the
    // lowest number wins.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because a reference to it is returned.
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layers: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::LoadFromFile(const std::string& path) {
    auto text = ReadTextFile(path);
    if (!text) return;
    auto parsed = ParseData(*text);
    if (!parsed.value || !parsed.value->IsObject()) {
        Log::Error("Layers: " + path + " is not an object of layer names: " + parsed.error);
        return;
    }
    // An entry "Enemies": 8 names slot 8; entries whose value is not a number are skipped.
    for (const auto& [name, v] : parsed.value->AsObject())
        if (v.IsNumber()) SetName(static_cast<int>(v.AsNumber()), name);
}

} // namespace Host
