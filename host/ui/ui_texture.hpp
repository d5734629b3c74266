#pragma once
#include <memory>
#include <string>

#include "host/render/texture.hpp"
#include "host/ui/ui_widget.hpp"

namespace Host {

// A whole texture stretched over its rectangle: one made in code (a downloaded image), or the
// image under the asset root named by `image`, loaded when the widget starts.
class UITexture final : public UIWidget {
public:
    std::string image;

    const std::shared_ptr<Texture>& MainTexture() const { return texture_; }
    void MainTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    void DrawUI(const UIDrawContext& ctx, const UIRect& rect) override;

protected:
    void OnStart() override;

private:
    std::shared_ptr<Texture> texture_;
};

} // namespace Host
