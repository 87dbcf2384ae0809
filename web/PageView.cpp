#include "web/PageView.h"

#include "host/inspector/IndexColors.h"
#include "host/present/FrameRenderer.h"

namespace zavro {
namespace {

// The rest of the picture keeps a quarter of its brightness: still readable around the
// entry picked out.
constexpr std::uint32_t kDimmed = 0x3f3f3f;
// A picked entry darker than this would vanish among the dimmed pixels: it is drawn white.
constexpr std::uint32_t kDarkest = 0x60;

std::uint32_t Dimmed(std::uint32_t color) { return (color >> 2) & kDimmed; }

bool TooDark(std::uint32_t color) {
    return ((color >> 16) & 0xff) < kDarkest && ((color >> 8) & 0xff) < kDarkest && (color & 0xff) < kDarkest;
}

}  // namespace

ColorTable ViewColors(const Frame& frame, const PageView& view) {
    ColorTable colors = view.indexColors ? IndexColors() : XrgbPalette(frame);
    if (!view.highlight) return colors;
    const std::uint32_t picked = colors[*view.highlight];
    for (std::uint32_t& color : colors) color = Dimmed(color);
    colors[*view.highlight] = TooDark(picked) ? 0xffffff : picked;
    return colors;
}

}  // namespace zavro
