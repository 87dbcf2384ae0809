// The sine scroller: the title card's highlights, the fade-out from what ShadowPalette
// holds, the green ramp and the two captions, the typewriter, the glyphs riding the sine
// table, and the blink schedules of entries 64 and 65.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/SineTable.h"
#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "port/BiosTables.h"
#include "video/Display.h"
#include "video/Palette.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using testing::GlyphAt;
using testing::TextAtCells;

using Rgb = std::array<int, 3>;

constexpr std::string_view kScrollText = " HeLl0 wErLd!  QuIcK-bAsIc 4.5 RuLeZ!        ";
constexpr Rgb kBlack = {0, 0, 0};

// Highlights are full at 64, 229 and 364; the fade-out shows ShadowPalette itself at 466;
// frame f of the loop is drawn in the frame of 529 + 2 f. Frame 350 is never shown: the
// screen is cleared before the next wait.
constexpr std::int64_t kFadeFirstLevel = 466;
constexpr std::int64_t FrameRetrace(int frame) { return 529 + 2 * frame; }
constexpr int kLastShownFrame = 349;
constexpr std::int64_t kSceneRetraces = 1229;

// A picture file with a few pixels in each of the card's three entries.
std::vector<std::uint8_t> TitleCardFile() {
    std::vector<std::uint8_t> pixels(kVisibleBytes, 0);
    for (const int entry : {16, 128, 144}) {
        pixels[static_cast<std::size_t>(320 * entry + entry)] = static_cast<std::uint8_t>(entry);
    }
    return testing::PictureFileOf(pixels);
}

int PixelOf(const Frame& frame, int x, int y) {
    return frame.videoMemory[static_cast<std::size_t>(y * kScreenWidth + x)];
}

struct Slot {
    int left, top;
    char character;
};

// Where slot i stands in frame f, and which character of the text it carries.
Slot SlotInFrame(int frame, int slot) {
    const int shift = 8 - (frame - 1) % 8;
    const int offset = 1 + (frame - 1) / 8;
    const int phase = (frame - 1) % 38;
    int character = slot + offset;
    if (character > 45) character -= 45;
    const int top = SineTable[static_cast<std::size_t>(7 * phase / 2 + slot)] + 150;
    return {8 * slot + shift, top, kScrollText[static_cast<std::size_t>(character - 1)]};
}

// Entry 64 is lit from frame 40 and entry 65 from frame 100; each is on while the number
// of its swaps since then (multiples of 6, and of 5) is even.
bool IsOn(int frame, int start, int period) {
    if (frame < start) return false;
    int swaps = 0;
    for (int f = start; f <= frame; ++f) {
        if (f % period == 0) ++swaps;
    }
    return swaps % 2 == 0;
}

class ScrollerSceneTest : public testing::SceneTest {
protected:
    ScrollerSceneTest() {
        files.WriteFile("ZAVRO.010", TitleCardFile());
        CaptureGlyphs();
    }

    void RunScene(const std::vector<std::int64_t>& wanted = {}) { RunLogged(ScrollerScene, wanted); }
};

TEST_F(ScrollerSceneTest, LastsTwelveHundredTwentyNineRetracesAndEndsOnAClearedScreen) {
    RunScene();
    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
    EXPECT_TRUE(std::all_of(TheMachine().VideoMemory.begin(), TheMachine().VideoMemory.begin() + kVisibleBytes,
                            [](std::uint8_t pixel) { return pixel == 0; }));
}

TEST_F(ScrollerSceneTest, HighlightsThenFadesOutFromThePaletteEarlierScenesLeft) {
    TheMachine().ShadowRed[200] = 10;
    TheMachine().ShadowGreen[200] = 20;
    TheMachine().ShadowBlue[200] = 30;
    TheMachine().ShadowRed[16] = 5;
    RunScene();
    EXPECT_EQ(log->DacEntry(64, 16), (Rgb{0, 60, 0}));
    EXPECT_EQ(log->DacEntry(228, 128), (Rgb{59, 59, 59}));
    EXPECT_EQ(log->DacEntry(229, 128), (Rgb{60, 60, 60}));
    EXPECT_EQ(log->DacEntry(363, 144), (Rgb{62, 62, 62}));
    EXPECT_EQ(log->DacEntry(364, 144), (Rgb{63, 63, 63}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel - 1, 200), kBlack);
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel, 200), (Rgb{10, 20, 30}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel + 15, 200), (Rgb{0, 5, 15}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel, 16), (Rgb{0, 60, 0}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel + 62, 144), (Rgb{1, 1, 1}));

    const std::map<int, Rgb> changed = {
        {16, {0, 60, 0}}, {128, {60, 60, 60}}, {144, {63, 63, 63}}, {200, {10, 20, 30}}};
    for (int entry = 0; entry < 256; ++entry) {
        const auto found = changed.find(entry);
        const Rgb expected = found != changed.end() ? found->second : kBlack;
        EXPECT_EQ(ShadowEntry(entry), expected) << entry;
    }
}

TEST_F(ScrollerSceneTest, GreenRampAndCaptionsStandReadyBeforeTheFirstFrame) {
    RunScene({FrameRetrace(0)});
    const Frame& ready = log->At(FrameRetrace(0));
    EXPECT_EQ(log->DacEntry(FrameRetrace(0), 1), (Rgb{0, 60, 0}));
    for (int entry = 2; entry <= 63; ++entry) EXPECT_EQ(log->DacEntry(FrameRetrace(0), entry), (Rgb{0, entry, 0})) << entry;
    for (const int entry : {0, 64, 65, 66, 255}) EXPECT_EQ(log->DacEntry(FrameRetrace(0), entry), kBlack) << entry;

    // 28 characters start at column 6; 25 at 20 - 12.5 rounded to even, column 8.
    EXPECT_EQ(TextAtCells(ready, 13, 5, 30, 64), " v    SiNe Lo0kUp TaBlEs    v ");
    EXPECT_EQ(TextAtCells(ready, 9, 7, 27, 65), " ^    ChEaP iMiTaTiOn    ^ ");
}

TEST_F(ScrollerSceneTest, TypewriterTypesOneCharacterAFrameEndingEachInColourTen) {
    const std::vector<int> shown = {5, 37, 45, 46, 50};
    std::vector<std::int64_t> wanted;
    for (const int frame : shown) wanted.push_back(FrameRetrace(frame));
    RunScene(wanted);

    const Frame& fifth = log->At(FrameRetrace(5));
    EXPECT_EQ(TextAtCells(fifth, 1, 1, 4, 30), " HeL");
    EXPECT_EQ(TextAtCells(fifth, 1, 5, 1, 10), "l");
    EXPECT_EQ(TextAtCells(fifth, 1, 6, 35, 30), std::string(35, ' '));

    const Frame& thirtySeventh = log->At(FrameRetrace(37));
    EXPECT_EQ(TextAtCells(thirtySeventh, 1, 1, 36, 30), kScrollText.substr(0, 36));
    EXPECT_EQ(TextAtCells(thirtySeventh, 1, 37, 1, 10), "!");

    // After the 45th character the band is cleared and typing starts again.
    EXPECT_EQ(TextAtCells(log->At(FrameRetrace(45)), 1, 1, 40, 30), kScrollText.substr(0, 40));
    EXPECT_EQ(TextAtCells(log->At(FrameRetrace(46)), 1, 1, 40, 30), std::string(40, ' '));
    const Frame& fiftieth = log->At(FrameRetrace(50));
    EXPECT_EQ(TextAtCells(fiftieth, 1, 1, 4, 30), " HeL");
    EXPECT_EQ(TextAtCells(fiftieth, 1, 5, 1, 10), "l");
}

TEST_F(ScrollerSceneTest, GlyphsRideTheSineTableWithFineShiftAndOffset) {
    const std::vector<int> shown = {1, 2, 8, 9, 100, 313, kLastShownFrame};
    std::vector<std::int64_t> wanted;
    for (const int frame : shown) wanted.push_back(FrameRetrace(frame));
    RunScene(wanted);

    for (const int frame : shown) {
        SCOPED_TRACE(frame);
        const Frame& band = log->At(FrameRetrace(frame));
        std::array<std::uint8_t, kVisibleBytes> expected{};
        for (int slot = 1; slot <= 37; ++slot) {
            const Slot at = SlotInFrame(frame, slot);
            const auto code = static_cast<std::uint8_t>(at.character);
            for (int line = 0; line < 8; ++line) {
                for (int bit = 0; bit < 8; ++bit) {
                    const bool set = (Font8x8[static_cast<std::size_t>(code * 8 + line)] & (0x80 >> bit)) != 0;
                    expected[static_cast<std::size_t>((at.top + line) * kScreenWidth + at.left + bit)] = set ? 1 : 0;
                }
            }
        }
        int differences = 0;
        for (int y = 115; y <= 190; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (PixelOf(band, x, y) != expected[static_cast<std::size_t>(y * kScreenWidth + x)]) ++differences;
            }
        }
        EXPECT_EQ(differences, 0);
    }

    // With the text moved on by 40 characters, slot 37 (at x = 8 * 37 + 8, shifted by a whole
    // cell) wraps round to character 32, the 'R' of "RuLeZ!".
    EXPECT_EQ(GlyphAt(log->At(FrameRetrace(313)), 8 * 37 + 8, SlotInFrame(313, 37).top, 1), 'R');
}

TEST_F(ScrollerSceneTest, CaptionEntriesBlinkOnTheirSchedules) {
    RunScene();
    for (int frame = 1; frame <= kLastShownFrame; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(log->DacEntry(FrameRetrace(frame), 64), (IsOn(frame, 40, 6) ? Rgb{60, 0, 0} : kBlack));
        EXPECT_EQ(log->DacEntry(FrameRetrace(frame), 65), (IsOn(frame, 100, 5) ? Rgb{0, 0, 60} : kBlack));
    }
    EXPECT_EQ(log->DacEntry(FrameRetrace(39), 64), kBlack);
    EXPECT_EQ(log->DacEntry(FrameRetrace(40), 64), (Rgb{60, 0, 0}));
    EXPECT_EQ(log->DacEntry(FrameRetrace(42), 64), kBlack);
    EXPECT_EQ(log->DacEntry(FrameRetrace(100), 65), kBlack);
    EXPECT_EQ(log->DacEntry(FrameRetrace(104), 65), kBlack);
    EXPECT_EQ(log->DacEntry(FrameRetrace(105), 65), (Rgb{0, 0, 60}));
    EXPECT_EQ(DacEntry(64), (Rgb{60, 0, 0}));
    EXPECT_EQ(DacEntry(65), kBlack);
}

}  // namespace
}  // namespace zavro
