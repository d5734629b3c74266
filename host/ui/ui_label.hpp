#pragma once
#include <memory>
#include <string>

#include "host/render/text_anchor.hpp"
#include "host/ui/ui_widget.hpp"

namespace Host {
namespace detail {
struct CachedText;
}

// Text in its rectangle, in the DejaVu font: `fontSize` canvas units high per line, placed by
// `alignment`; lines break at newlines and, with `wrap`, at the rectangle's width. Touches go
// through a label unless `raycastTarget` is set.
class UILabel final : public UIWidget {
public:
    UILabel();
    ~UILabel() override;

    std::string text;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::Center;
    bool wrap = false;

    // Size of the rendered text in canvas units at the last draw (0 before).
    Vector2 PrintedSize() const { return printed_; }
    void DrawUI(const UIDrawContext& ctx, const UIRect& rect) override;

private:
    std::unique_ptr<detail::CachedText> cache_;
    Vector2 printed_;
};

} // namespace Host
