#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Host {

// The 32 named layers of the project. Layer names come from assets/layers.json when the
// engine starts (an object of "name": number), on top of the built-in ones below.
class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // Mask of the named layers; unknown names are skipped.
    template <class... Names>
    static uint32_t GetMask(Names... names) {
        uint32_t m = 0;
        ((m |= MaskOf(names)), ...);
        return m;
    }
    static uint32_t MaskOf(std::string_view name) {
        int l = NameToLayer(name);
        return l < 0 ? 0u : (1u << l);
    }
    static void LoadFromFile(const std::string& path);
};

} // namespace Host
