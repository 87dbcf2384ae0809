/*
 * Checks the generated data of the late scenes: which palette indices each picture uses, that the
 * counter's text cells and most of the dots picture are left at index 0, and that the crash
 * palette is six-bit with its three entries lit. It also checks that each late scene stops with a
 * file-not-found status and message under the ShowTest fixture.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixel bytes start after a 7-byte header, 320 a row: (10, 2) is byte 7 + 640 + 10 = 657.
int PixelOf(const Bytes& picture, int x, int y) { return picture[static_cast<std::size_t>(7 + y * 320 + x)]; }

TEST(LateScenesData, EachPictureUsesExactlyTheIndicesItsSceneLights) {
    const std::set<int> fourHighlights = {0, 16, 146, 219, 128};
    const std::vector<std::pair<std::string, std::set<int>>> pictures = {
        {"ZAVRO.012", fourHighlights},
        {"ZAVRO.013", fourHighlights},
        {"ZAVRO.014", fourHighlights},
        {"ZAVRO.015", fourHighlights},
        {"ZAVRO.016", {0, 7, 8, 15, 160, 212, 231}},
        {"ZAVRO.018", fourHighlights},
    };
    for (const auto& [name, lit] : pictures) {
        const Bytes picture = testing::ReadGeneratedFile(name);
        ASSERT_EQ(picture.size(), 7u + 64000u) << name;
        EXPECT_EQ(testing::PictureIndices(picture), lit) << name;
    }
}

TEST(LateScenesData, CounterTextCellsAreEmptySoPrintingErasesNothing) {
    const Bytes picture = testing::ReadGeneratedFile("ZAVRO.012");
    struct Span {
        int row, firstColumn, lastColumn;
    };
    for (const Span span : {Span{19, 19, 21}, Span{20, 16, 23}}) {
        // Rows and columns are 1-based 8 x 8 cells: row 19 covers y 144 to 151, and columns 19 to
        // 21 cover x 144 to 167.
        for (int y = (span.row - 1) * 8; y < span.row * 8; ++y) {
            for (int x = (span.firstColumn - 1) * 8; x < span.lastColumn * 8; ++x) {
                EXPECT_EQ(PixelOf(picture, x, y), 0) << x << ',' << y;
            }
        }
    }
}

TEST(LateScenesData, DotsPictureLeavesFarMoreFreePixelsThanDots) {
    const Bytes picture = testing::ReadGeneratedFile("ZAVRO.013");
    int free = 0;
    // Only y 1 to 169 and x 1 to 319 are counted; row 0 and column 0 are left out.
    for (int y = 1; y <= 169; ++y) {
        for (int x = 1; x <= 319; ++x) free += PixelOf(picture, x, y) == 0 ? 1 : 0;
    }
    EXPECT_GE(free, 10 * 3000);
}

TEST(LateScenesData, CrashPaletteHoldsSixBitColoursForItsThreeEntries) {
    const Bytes palette = testing::ReadGeneratedFile("ZAVRO.017");
    ASSERT_EQ(palette.size(), 768u);
    EXPECT_TRUE(std::all_of(palette.begin(), palette.end(), [](int component) { return component <= 63; }));
    for (const std::size_t entry : {7u, 8u, 15u}) {
        EXPECT_GT(palette[entry * 3] + palette[entry * 3 + 1] + palette[entry * 3 + 2], 0) << entry;
    }
}

class LateScenesMissingPicture : public testing::ShowTest {};

TEST_F(LateScenesMissingPicture, EachSceneStopsWithFileNotFound) {
    const std::vector<std::pair<const char*, void (*)()>> scenes = {
        {"CounterScene", CounterScene}, {"DotsScene", DotsScene},           {"NoiseScene", NoiseScene},
        {"FractalScene", FractalScene}, {"FakeCrashScene", FakeCrashScene}, {"EndTextScene", EndTextScene},
    };
    for (const auto& [name, scene] : scenes) {
        // Graphics mode is selected again before each scene, so each starts from the same screen.
        SelectGraphicsScreen();
        EXPECT_EQ(ExitStatusOf(scene), kFileNotFound) << name;
        ASSERT_FALSE(host.ErrorLines().empty());
        // rfind from position 0 returns 0 only when the last error line begins with this text.
        EXPECT_EQ(host.ErrorLines().back().rfind("File not found in module ZAVRO", 0), 0u) << name;
    }
}

}  // namespace
}  // namespace zavro
