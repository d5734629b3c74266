#pragma once
#include <memory>
#include <string>

#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/render/renderer.hpp"
#include "host/render/sorting_layers.hpp"
#include "host/render/text_anchor.hpp"

namespace Host {
namespace detail {
struct CachedText;
}

// Text placed in the world (floating scores and the like): one line is `characterSize` world
// units high; `anchor` says which point of the text block sits at the object's position.
class TextMesh : public Component, public WorldDrawable {
public:
    TextMesh();
    ~TextMesh() override;

    std::string text;
    float characterSize = 0.5f;
    Host::Color color = Host::Color::White();
    TextAnchor anchor = TextAnchor::Center;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int SortingLayerIndex() const override;
    int SortingOrderInLayer() const override { return sortingOrder; }
    float SortingDepth() const override;
    uint64_t SortingSeq() const override;
    void Draw(detail::RenderBackend& backend, const detail::WorldView& view) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<detail::CachedText> cache_;
    mutable SortingLayerSlot layer_;
};

} // namespace Host
