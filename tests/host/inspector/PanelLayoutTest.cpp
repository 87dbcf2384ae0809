// The inspector's layout is one layout at every scale, each unit `scale` pixels, so the 8 x 8
// font stays sharp; its areas lie inside the panel and apart, the grid a square of 16 x 16
// cells, the strip one unit a retrace across and one an entry down.

#include "host/inspector/PanelLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/inspector/PanelPainting.h"

namespace zavro {
namespace {

// Multiplies every coordinate, so {1, 2, 3, 4} at scale 3 becomes {3, 6, 9, 12}.
PictureRect Scaled(const PictureRect& rect, int scale) {
    return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

bool Inside(const PictureRect& rect, const PanelLayout& layout) {
    return rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= layout.width && rect.y + rect.height <= layout.height;
}

// True when one rect ends at or before the other starts on either axis, so sharing an edge counts
// as apart.
bool Apart(const PictureRect& a, const PictureRect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

TEST(PanelLayout, OneLayoutAtEveryScaleItsAreasInsideAndApart) {
    // 210 retraces make 3 s; 10 make a strip narrower than its caption.
    for (const std::size_t capacity : {std::size_t{210}, std::size_t{10}}) {
        // The scale-1 layout is the reference, and every other scale must equal it times the
        // scale, area by area.
        const PanelLayout unit = LayOutPanel(1, capacity);
        for (const int scale : {1, 2, 3, 5}) {
            SCOPED_TRACE("capacity " + std::to_string(capacity) + ", scale " + std::to_string(scale));
            const PanelLayout layout = LayOutPanel(scale, capacity);
            EXPECT_EQ(layout.width, unit.width * scale);
            EXPECT_EQ(layout.height, unit.height * scale);
            EXPECT_EQ(layout.grid, Scaled(unit.grid, scale));
            EXPECT_EQ(layout.strip, Scaled(unit.strip, scale));
            EXPECT_EQ(layout.text, Scaled(unit.text, scale));

            EXPECT_EQ(layout.grid.width, 256 * scale);
            EXPECT_EQ(layout.grid.height, 256 * scale);
            EXPECT_EQ(layout.strip.width, static_cast<int>(capacity) * scale);
            EXPECT_EQ(layout.strip.height, 256 * scale);
            // Cell 255 is row 15, column 15 of the 16-by-16 grid, so it starts 240 units in and
            // spans 16 units each way.
            EXPECT_EQ(GridCell(layout, 255),
                      (PictureRect{layout.grid.x + 240 * scale, layout.grid.y + 240 * scale, 16 * scale, 16 * scale}));

            for (const PictureRect& area : {layout.grid, layout.strip, layout.text}) EXPECT_TRUE(Inside(area, layout));
            EXPECT_TRUE(Apart(layout.grid, layout.strip));
            EXPECT_TRUE(Apart(layout.grid, layout.text));
            EXPECT_TRUE(Apart(layout.strip, layout.text));
            // The caption may end exactly at the panel's right edge, even at capacity 10, where
            // the strip is narrower than it.
            const int captionEnd = layout.stripCaptionX + TextWidth(HistoryCaption(capacity), scale);
            EXPECT_LE(captionEnd, layout.width);
            // The widest pointer line must fit the text area.
            EXPECT_LE(TextWidth("8-bit 255 255 255", scale), layout.text.width);
        }
    }
}

TEST(PanelLayout, CaptionTellsHowLongTheHistoryLasts) {
    EXPECT_EQ(HistoryCaption(210), "last 3 s");
    EXPECT_EQ(HistoryCaption(105), "last 1.5 s");
    EXPECT_EQ(HistoryCaption(10), "last 0.1 s");
}

// LargestPanelScale must give the largest scale up to most whose layout fits: one pixel short of
// scale 3's width or height drops to 2, 10 by 10 still gives 1, and most caps the result even when
// twice scale 3's size is available.
TEST(PanelLayout, TheLargestScaleThatFitsIsChosen) {
    const PanelLayout two = LayOutPanel(2, kHistoryRetraces);
    const PanelLayout three = LayOutPanel(3, kHistoryRetraces);
    struct Case {
        int width, height, most, expected;
    };
    const Case cases[] = {
        {three.width, three.height, 3, 3},         {three.width - 1, three.height, 3, 2},
        {three.width, three.height - 1, 3, 2},     {two.width, two.height, 3, 2},
        {two.width - 1, two.height, 3, 1},         {10, 10, 3, 1},
        {three.width * 2, three.height * 2, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LargestPanelScale(c.width, c.height, kHistoryRetraces, c.most), c.expected)
            << c.width << 'x' << c.height << " up to " << c.most;
    }
}

// A scale of 0 must throw std::invalid_argument.
TEST(PanelLayout, ScaleBelowOneIsRefused) { EXPECT_THROW(LayOutPanel(0, 210), std::invalid_argument); }

}  // namespace
}  // namespace zavro
