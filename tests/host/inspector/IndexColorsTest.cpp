// The index view shows which index each pixel has, whatever the DAC holds: neighbouring
// indices, which gradients and cycled runs use side by side, must look clearly different.

#include "host/inspector/IndexColors.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/present/FrameRenderer.h"
#include "tests/DirectorFrames.h"

namespace zavro {
namespace {

using testing::ChannelDistance;

// Index 0 must be black, and each pair of consecutive table entries must be at least 96 apart by
// ChannelDistance, so neighbouring indices never look alike.
TEST(IndexColors, IndexZeroIsBlackAndNeighboursDifferClearly) {
    const ColorTable& colors = IndexColors();
    EXPECT_EQ(colors[0], 0x000000u);
    for (std::size_t index = 0; index + 1 < colors.size(); ++index) {
        EXPECT_GE(ChannelDistance(colors[index], colors[index + 1]), 96) << "indices " << index << " and " << index + 1;
    }
}

// On every screen, DistinctDac lets each rendered pixel reveal its entry; the index view must
// match the rendered size and paint each pixel IndexColors()[entry].
TEST(IndexColors, IndexViewShowsEachPixelInTheColourOfItsEntry) {
    for (const Screen screen : {Screen::Graphics, Screen::Text40, Screen::Text80}) {
        SCOPED_TRACE("screen " + std::to_string(static_cast<int>(screen)));
        auto frame = testing::NoisyFrame(screen, 5);
        frame->dac = testing::DistinctDac();
        RgbImage shown;
        RenderFrame(*frame, shown);
        RgbImage indexView;
        RenderIndexView(*frame, indexView);
        ASSERT_EQ(indexView.width, shown.width);
        ASSERT_EQ(indexView.height, shown.height);
        int wrong = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const int entry = testing::DistinctDacEntryAt(shown, x, y);
                const std::uint32_t got = testing::PackedPixelAt(indexView, x, y);
                // wrong++ == 0 reports only the first bad pixel but still counts them all, so one
                // broken screen does not flood the log; the total is checked afterwards.
                if (got != IndexColors()[static_cast<std::size_t>(entry)] && wrong++ == 0) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " of entry " << entry << " shows " << std::hex << got;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace zavro
