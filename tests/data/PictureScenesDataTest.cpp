// The generated pictures and palettes of the wipe, the chomper, the scroller and the ball
// fit their scenes: the file formats, the entries each picture uses, the chomper's erase
// panel, the ball's clean rectangle and its clear flight path.

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"

namespace zavro {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

class Picture {
public:
    explicit Picture(const std::string& name) : bytes_(testing::ReadGeneratedFile(name)) {}
    int At(int x, int y) const {
        return bytes_[testing::kPictureHeaderSize + static_cast<std::size_t>(y * kScreenWidth + x)];
    }
    std::set<int> Indices() const { return testing::PictureIndices(bytes_); }
    int Count(int index) const {
        const auto value = static_cast<std::uint8_t>(index);
        return static_cast<int>(std::count(bytes_.begin() + testing::kPictureHeaderSize, bytes_.end(), value));
    }

private:
    Bytes bytes_;
};

Rgb PaletteEntry(const Bytes& palette, int entry) {
    const auto base = static_cast<std::size_t>(entry * 3);
    return {palette[base], palette[base + 1], palette[base + 2]};
}

TEST(PictureScenesData, DuskPictureHasFourHighlightElementsUnderAFullPalette) {
    const Picture picture("ZAVRO.006");
    for (const int highlight : {252, 28, 16, 224}) EXPECT_GE(picture.Count(highlight), 100) << highlight;
    EXPECT_GE(picture.Indices().size(), 160u);

    const Bytes palette = testing::ReadGeneratedFile("ZAVRO.007");
    std::set<Rgb> colours;
    for (int entry = 0; entry < 256; ++entry) colours.insert(PaletteEntry(palette, entry));
    EXPECT_GE(colours.size(), 200u);
    // The wipe leaves every pixel in entry 0: the picture goes to black.
    EXPECT_EQ(PaletteEntry(palette, 0), (Rgb{0, 0, 0}));
}

TEST(PictureScenesData, ArcadePictureGivesTheDiscAClearPanelOfTheEraseColour) {
    const Picture picture("ZAVRO.008");
    // The erase box (140, 110)-(180, 150) and a margin around it, so the box never shows.
    for (int y = 106; y <= 154; ++y) {
        for (int x = 136; x <= 184; ++x) ASSERT_EQ(picture.At(x, y), 56) << x << "," << y;
    }
    for (const int reserved : {63, 112, 74, 106}) EXPECT_GE(picture.Count(reserved), 20) << reserved;

    const Bytes palette = testing::ReadGeneratedFile("ZAVRO.009");
    // The next two scenes fade out from this palette over pictures whose background is 0.
    EXPECT_EQ(PaletteEntry(palette, 0), (Rgb{0, 0, 0}));
    // Entry 106 shows its file colour for one step of the closing fade, after blinking
    // (60, 0, 0): a dimmer red of the same kind.
    const Rgb blinkEntry = PaletteEntry(palette, 106);
    EXPECT_GT(blinkEntry[0], 0);
    EXPECT_LT(blinkEntry[0], 60);
    EXPECT_EQ(blinkEntry[1], 0);
    EXPECT_EQ(blinkEntry[2], 0);
}

TEST(PictureScenesData, ScrollerTitleCardUsesOnlyItsThreeHighlights) {
    const Picture picture("ZAVRO.010");
    EXPECT_EQ(picture.Indices(), (std::set<int>{0, 16, 128, 144}));
}

TEST(PictureScenesData, BallStageUsesOnlyItsHighlightsAndLeavesTheBallRectangleClean) {
    const Picture picture("ZAVRO.011");
    EXPECT_EQ(picture.Indices(), (std::set<int>{0, 16, 128, 146, 219}));
    for (int y = 85; y <= 115; ++y) {
        for (int x = 0; x <= 30; ++x) ASSERT_EQ(picture.At(x, y), 0) << x << "," << y;
    }
}

// The ball is put with Xor: over a lit pixel it would show in entries that are black. On
// the generated stage every frame of the flight shows only the stage's entries and the
// ball's own.
class BallFlightTest : public testing::ShowTest {};

TEST_F(BallFlightTest, BallNeverCrossesALitPixelOfTheStage) {
    files.CopyGeneratedFile("ZAVRO.011");
    std::array<bool, 256> shown{};
    host.SetFrameObserver([&shown](std::int64_t retrace, const Frame& frame) {
        if (retrace % 2 != 0) return;
        std::for_each(frame.videoMemory.begin(), frame.videoMemory.begin() + kVisibleBytes,
                      [&shown](std::uint8_t pixel) { shown[pixel] = true; });
    });
    BallScene();
    std::set<int> allowed = {0, 16, 128, 146, 219};
    for (int ring = 1; ring <= 15; ++ring) allowed.insert(ring);
    for (int index = 0; index < 256; ++index) {
        EXPECT_TRUE(!shown[static_cast<std::size_t>(index)] || allowed.contains(index)) << index;
    }
    EXPECT_TRUE(shown[1] && shown[15]);
}

}  // namespace
}  // namespace zavro
