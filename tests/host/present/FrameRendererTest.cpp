// Rendering through a colour table must give the picture of the frame whose DAC shows those
// colours, pixel for pixel, on every screen: the index view and the inspector rely on it.

#include "host/present/FrameRenderer.h"

#include <gtest/gtest.h>

#include "tests/DirectorFrames.h"

namespace zavro {
namespace {

TEST(FrameRenderer, ThroughAColorTableIsTheFrameWithThatDac) {
    for (const Screen screen : {Screen::Graphics, Screen::Text40, Screen::Text80}) {
        SCOPED_TRACE("screen " + std::to_string(static_cast<int>(screen)));
        const auto frame = testing::NoisyFrame(screen, 21);
        auto withOtherDac = std::make_unique<Frame>(*frame);
        withOtherDac->dac = testing::NoisyFrame(screen, 22)->dac;

        RgbImage throughTable;
        RenderFrame(*frame, XrgbPalette(*withOtherDac), throughTable);
        RgbImage expected;
        RenderFrame(*withOtherDac, expected);
        EXPECT_EQ(throughTable.width, expected.width);
        EXPECT_EQ(throughTable.height, expected.height);
        EXPECT_TRUE(throughTable.pixels == expected.pixels);
    }
}

}  // namespace
}  // namespace zavro
