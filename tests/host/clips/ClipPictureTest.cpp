// A frame as a clip shows it: scaled by whole rows and columns at the clip's size, and the
// rectangle a change of colours covers.

#include "host/clips/ClipPicture.h"

#include <gtest/gtest.h>

#include "host/clips/ClipSize.h"
#include "host/present/FrameRenderer.h"
#include "tests/DirectorFrames.h"

namespace zavro {
namespace {

TEST(ClipPictureTest, ScreensGetTheirOwnFourThreeSizeUnlessOneIsAsked) {
    EXPECT_EQ(ClipSizeFor(Screen::Graphics, std::nullopt), std::pair(320, 240));
    EXPECT_EQ(ClipSizeFor(Screen::Text80, std::nullopt), std::pair(720, 540));
    EXPECT_EQ(ClipSizeFor(Screen::Text40, std::nullopt), std::pair(720, 540));
    EXPECT_EQ(ClipSizeFor(Screen::Text80, std::pair(320, 200)), std::pair(320, 200));
}

// Every pixel of the clip is a pixel of the screen, never a blend: at 320 x 240 one row in
// five shows twice, and the columns are the screen's own.
TEST(ClipPictureTest, TheDefaultSizeRepeatsOneRowInFive) {
    const auto frame = testing::NoisyFrame(Screen::Graphics, 7);
    ClipPicture picture;
    MakeClipPicture(*frame, 320, 240, picture);
    const ColorTable colors = XrgbPalette(*frame);
    for (int y = 0; y < 240; ++y) {
        const int sourceRow = y / 6 * 5 + std::max(0, y % 6 - 1);
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(picture.ColorAt(static_cast<std::size_t>(y * 320 + x)),
                      colors[frame->videoMemory[static_cast<std::size_t>(sourceRow * 320 + x)]])
                << x << "," << y;
        }
    }
}

TEST(ClipPictureTest, APaletteChangeCoversThePixelsItRecolours) {
    Frame frame;
    frame.screen = Screen::Graphics;
    frame.videoMemory[20 * 320 + 10] = 7;
    frame.videoMemory[150 * 320 + 300] = 7;
    ClipPicture before;
    ClipPicture after;
    MakeClipPicture(frame, 320, 200, before);
    frame.dac[9 * 3] = 40;  // an entry no pixel shows
    MakeClipPicture(frame, 320, 200, after);
    EXPECT_EQ(ChangedRect(before, after), std::nullopt);
    EXPECT_TRUE(SameColors(before, after));
    frame.dac[7 * 3 + 1] = 30;
    MakeClipPicture(frame, 320, 200, after);
    const auto rect = ChangedRect(before, after);
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(std::tuple(rect->x, rect->y, rect->width, rect->height), std::tuple(10, 20, 291, 131));
    EXPECT_EQ(DifferingPixels(before, after), 2);
}

}  // namespace
}  // namespace zavro
