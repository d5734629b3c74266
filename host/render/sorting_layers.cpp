/*
 * Keeps one process-wide list of layer names whose positions are the draw order, and turns names
 * into those positions. Set and LoadFromFile replace the whole list and make sure it holds
 * "Default", which Resolve relies on as its fallback.
 */
#include "host/render/sorting_layers.hpp"

#include <algorithm>

#include "host/core/data_value.hpp"
#include "host/core/log.hpp"

namespace Host {
namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> names{"Background", "Default", "Foreground"};
    return names;
}
} // namespace

int SortingLayers::IndexOf(std::string_view name) {
    const auto& n = List();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}

const std::vector<std::string>& SortingLayers::Names() {
    return List();
}

void SortingLayers::Set(std::vector<std::string> names) {
    // A missing "Default" goes in front: {"Sky", "Actors"} becomes Default 0, Sky 1, Actors 2.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    List() = std::move(names);
}

void SortingLayers::LoadFromFile(const std::string& path) {
    auto text = ReadTextFile(path);
    // An unreadable file, or one that is not a list, leaves the current layers as they are.
    if (!text) return;
    auto parsed = ParseData(*text);
    if (!parsed.value || !parsed.value->IsArray()) {
        Log::Error("Sorting layers (" + path + "): expected a list of names" +
                   (parsed.error.empty() ? "" : ": " + parsed.error));
        return;
    }
    std::vector<std::string> names;
    for (const auto& v : parsed.value->AsArray())
        if (v.IsString()) names.push_back(v.AsString());
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    List() = std::move(names);
}

int SortingLayerSlot::Resolve(const std::string& name, std::string_view owner) {
    // The position is kept until the name changes, so a list replaced in between does not reach
    // this slot, and an unknown name warns once rather than every frame.
    if (resolved_ && name == name_) return index_;
    name_ = name;
    resolved_ = true;
    index_ = SortingLayers::IndexOf(name.empty() ? std::string_view("Default") : std::string_view(name));
    if (index_ < 0) {
        Log::Warning("Unknown sorting layer '" + name + "' on '" + std::string(owner) +
                     "'; drawn in Default");
        index_ = SortingLayers::IndexOf("Default");
    }
    return index_;
}

} // namespace Host
