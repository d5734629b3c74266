#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Host {

// The ordered list of sorting layers (drawn first to last). Built in: "Background", "Default",
// "Foreground"; assets/sorting_layers.json (a list of names) replaces it when present.
class SortingLayers {
public:
    // -1 when no layer has that name.
    static int IndexOf(std::string_view name);
    static const std::vector<std::string>& Names();
    static void Set(std::vector<std::string> names);
    static void LoadFromFile(const std::string& path);
};

// A sorting layer name resolved once per change: unknown names draw in "Default" with one warning.
class SortingLayerSlot {
public:
    int Resolve(const std::string& name, std::string_view owner);

private:
    std::string name_;
    int index_ = -1;
    bool resolved_ = false;
};

} // namespace Host
