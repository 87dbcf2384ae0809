/*
 * Works out the inspector panel's geometry in unscaled units from fixed margins, gaps and the
 * glyph size, then multiplies every coordinate by the scale. LayOutPanel makes the layout, and the
 * per-cell, per-line and per-digit helpers derive their positions from that result. The strip
 * caption's width, from HistoryCaption, can widen the panel's right-hand column.
 */
#include "host/inspector/PanelLayout.h"

#include <algorithm>
#include <stdexcept>

#include "host/inspector/PanelPainting.h"
#include "port/Host.h"

namespace zavro {
namespace {

// In units, one pixel each at scale 1.
constexpr int kMargin = 8;
constexpr int kCaptionGap = 4;
constexpr int kDigitGap = 4;
constexpr int kCellSize = 16;
constexpr int kCellBorder = 1;
constexpr int kStripGap = 16;
constexpr int kTextGap = 8;
// Text lines sit 10 units apart: an 8-unit glyph plus 2 units of leading.
constexpr int kLinePitch = kGlyphSize + 2;

constexpr int kGridSize = kGridSide * kCellSize;

}  // namespace

// At scale 1 the caption row is at y 8 and the column digits at y 20. The grid is at (20, 32) and
// 256 units square, the strip starts at x 292, and the text starts at y 296 and is 38 units high,
// so the panel is 342 units high.
PanelLayout LayOutPanel(int scale, std::size_t historyCapacity) {
    if (scale < 1) throw std::invalid_argument("the inspector's scale must be 1 or more");
    const int captionY = kMargin;
    const int columnDigitsY = captionY + kGlyphSize + kCaptionGap;
    const int rowDigitsX = kMargin;
    const int gridX = rowDigitsX + kGlyphSize + kDigitGap;
    const int gridY = columnDigitsY + kGlyphSize + kDigitGap;
    const int stripX = gridX + kGridSize + kStripGap;
    const int stripWidth = static_cast<int>(historyCapacity);
    // The strip's column takes the caption's width at scale 1 when that is wider than one unit a
    // retrace, so the panel's width leaves room for the caption.
    const int stripColumnWidth = std::max(stripWidth, TextWidth(HistoryCaption(historyCapacity), 1));
    const int textY = gridY + kGridSize + kTextGap;
    const int textHeight = (kPointerTextLines - 1) * kLinePitch + kGlyphSize;

    const auto scaled = [scale](int x, int y, int width, int height) {
        return PictureRect{x * scale, y * scale, width * scale, height * scale};
    };
    PanelLayout layout;
    layout.scale = scale;
    layout.width = (stripX + stripColumnWidth + kMargin) * scale;
    layout.height = (textY + textHeight + kMargin) * scale;
    layout.grid = scaled(gridX, gridY, kGridSize, kGridSize);
    layout.strip = scaled(stripX, gridY, stripWidth, kGridSize);
    layout.text = scaled(gridX, textY, kGridSize, textHeight);
    layout.gridCaptionX = gridX * scale;
    layout.stripCaptionX = stripX * scale;
    layout.captionY = captionY * scale;
    layout.columnDigitsY = columnDigitsY * scale;
    layout.rowDigitsX = rowDigitsX * scale;
    return layout;
}

int LargestPanelScale(int width, int height, std::size_t historyCapacity, int most) {
    // Tries scales from `most` down and stops at 2; scale 1 is returned without a check, so it may
    // not fit either.
    for (int scale = most; scale > 1; --scale) {
        const PanelLayout layout = LayOutPanel(scale, historyCapacity);
        if (layout.width <= width && layout.height <= height) return scale;
    }
    return 1;
}

std::string HistoryCaption(std::size_t historyCapacity) {
    const auto perSecond = static_cast<std::size_t>(kRetracesPerSecond);
    // Rounds to the nearest tenth of a second. At 70 retraces a second, 105 retraces give (1050 +
    // 35) / 70 = 15 tenths, shown as "1.5"; a whole number of seconds drops the decimal.
    const std::size_t tenths = (historyCapacity * 10 + perSecond / 2) / perSecond;
    std::string seconds = std::to_string(tenths / 10);
    if (tenths % 10 != 0) seconds += "." + std::to_string(tenths % 10);
    return "last " + seconds + " s";
}

PictureRect GridCell(const PanelLayout& layout, int entry) {
    const int size = kCellSize * layout.scale;
    // Entry 202 is column 10, row 12; at scale 2 its cell is 32 pixels square, 320 right and 384
    // down from the grid's corner.
    return {layout.grid.x + entry % kGridSide * size, layout.grid.y + entry / kGridSide * size, size, size};
}

PictureRect Swatch(const PanelLayout& layout, int entry) {
    const PictureRect cell = GridCell(layout, entry);
    const int border = kCellBorder * layout.scale;
    return {cell.x + border, cell.y + border, cell.width - 2 * border, cell.height - 2 * border};
}

int TextLineY(const PanelLayout& layout, int line) { return layout.text.y + line * kLinePitch * layout.scale; }

int ColumnDigitX(const PanelLayout& layout, int column) {
    // Centred because the glyph starts (16 - 8) / 2 = 4 units in from the cell's left edge.
    return GridCell(layout, column).x + (kCellSize - kGlyphSize) / 2 * layout.scale;
}

int RowDigitY(const PanelLayout& layout, int row) {
    return GridCell(layout, row * kGridSide).y + (kCellSize - kGlyphSize) / 2 * layout.scale;
}

}  // namespace zavro
