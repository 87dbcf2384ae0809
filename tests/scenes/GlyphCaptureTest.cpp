// The glyph capture: one 8 x 8 block image per character code, taken from the invisibly
// printed character set.

#include <array>
#include <cstdint>

#include "scenes/SceneState.h"
#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "port/BiosTables.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Palette.h"
#include "video/Machine.h"

namespace zavro {
namespace {

constexpr std::int16_t kUntouched = 0x5A5A;

class GlyphCaptureTest : public testing::ShowTest {
protected:
    GlyphCaptureTest() {
        SelectGraphicsScreen();
        FillBox(0, 0, 319, 199, 77);  // what the warning screen might have left
        TheMachine().ShadowGreen.fill(30);
        TheScenes().GlyphSheet.fill(kUntouched);
    }

    static std::int16_t Word(int code, int word) {
        return TheScenes().GlyphSheet[static_cast<std::size_t>(71 * code + word)];
    }
    // Pixel byte i (0..63) of the image in slot `code`.
    static int PixelByte(int code, int i) {
        const auto word = static_cast<std::uint16_t>(Word(code, 2 + i / 2));
        return i % 2 == 0 ? word & 0xFF : word >> 8;
    }
};

TEST_F(GlyphCaptureTest, EverySlotHoldsItsCharactersCellAsOnesAndZeros) {
    CaptureGlyphs();
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(Word(code, 0), 64) << code;
        EXPECT_EQ(Word(code, 1), 8) << code;
        const int shown = code < 32 ? ' ' : code;
        for (int i = 0; i < 64; ++i) {
            const bool set = (Font8x8[static_cast<std::size_t>(shown * 8 + i / 8)] & (0x80 >> (i % 8))) != 0;
            ASSERT_EQ(PixelByte(code, i), set ? 1 : 0) << code << " pixel " << i;
        }
        for (int word = 34; word < 71; ++word) ASSERT_EQ(Word(code, word), kUntouched) << code << " word " << word;
    }
}

TEST_F(GlyphCaptureTest, TheCapitalAAndTheBlanksAndTheLastCode) {
    CaptureGlyphs();
    const std::array<std::uint8_t, 8> capitalA = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(PixelByte('A', i), (capitalA[static_cast<std::size_t>(i / 8)] >> (7 - i % 8)) & 1) << i;
    }
    for (int code = 0; code <= 32; ++code) {
        for (int word = 2; word < 34; ++word) EXPECT_EQ(Word(code, word), 0) << code;
    }
    // Code 127 is a glyph of its own, not a blank.
    int set127 = 0;
    for (int i = 0; i < 64; ++i) set127 += PixelByte(127, i);
    EXPECT_GT(set127, 0);
    // Code 255 comes from the cell at row 7, column 16: pixels (120, 48) to (127, 55).
    for (int i = 0; i < 64; ++i) EXPECT_EQ(PixelByte(255, i), GetPixel(120 + i % 8, 48 + i / 8)) << i;
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(PixelByte('~', i), GetPixel(8 * ('~' % 40) + i % 8, 8 * ('~' / 40) + i / 8)) << i;
    }
}

TEST_F(GlyphCaptureTest, NothingIsVisibleAndNoRetracePasses) {
    CaptureGlyphs();
    EXPECT_EQ(host.RetraceCount(), 0);
    for (const std::uint8_t component : DacContents()) EXPECT_EQ(component, 0);
    for (std::size_t entry = 0; entry < 256; ++entry) {
        EXPECT_EQ(TheMachine().ShadowRed[entry], 0);
        EXPECT_EQ(TheMachine().ShadowGreen[entry], 0);
        EXPECT_EQ(TheMachine().ShadowBlue[entry], 0);
    }
    EXPECT_EQ(CurrentTextColor(), 1);
    EXPECT_EQ(TheMachine().TextCursor.row, 7);
    EXPECT_EQ(TheMachine().TextCursor.column, 17);
    // The picture that was there is gone; the character set is in colour 1 on rows 1 to 7.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int pixel = GetPixel(x, y);
            const bool printed = y < 48 || (y < 56 && x < 128);
            ASSERT_TRUE(pixel == 0 || (printed && pixel == 1)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace zavro
