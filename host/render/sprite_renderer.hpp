#pragma once
#include <string>
#include <string_view>

#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/render/named_enum.hpp"
#include "host/render/renderer.hpp"
#include "host/render/sorting_layers.hpp"
#include "host/render/sprite.hpp"

namespace Host {

enum class SpriteDrawMode { Simple = 0, Tiled = 1 };
HOST_ENUM_NAMES(SpriteDrawMode, {"simple", SpriteDrawMode::Simple}, {"tiled", SpriteDrawMode::Tiled});

// Draws one sprite at its object's pose: pivot at the object's position, flipped about the
// pivot, tinted by `color` (alpha included). In tiled mode the sprite repeats from the
// bottom-left over `size` world units, the last row and column cut to fit.
class SpriteRenderer : public Component, public WorldDrawable {
public:
    Host::Sprite sprite;
    Host::Color color = Host::Color::White();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};

    // Switches to another sprite of the current sprite's atlas; false (unchanged) when the
    // atlas has no sprite of that name or there is no sprite yet.
    bool SpriteName(std::string_view name);

    int SortingLayerIndex() const override;
    int SortingOrderInLayer() const override { return sortingOrder; }
    float SortingDepth() const override;
    uint64_t SortingSeq() const override;
    void Draw(detail::RenderBackend& backend, const detail::WorldView& view) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable SortingLayerSlot layer_;
};

} // namespace Host
