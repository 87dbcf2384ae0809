// The DAC's write and read positions, the retrace waits and the shared palette routines,
// watched frame by frame: a palette write right after a retrace belongs to that frame.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "tests/TestSupport.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Palette.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;

class PaletteTest : public testing::ShowTest {
protected:
    PaletteTest() { SelectGraphicsScreen(); }

    void SetShadow(int entry, Rgb rgb) {
        const auto e = static_cast<std::size_t>(entry);
        TheMachine().ShadowRed[e] = static_cast<std::int16_t>(rgb[0]);
        TheMachine().ShadowGreen[e] = static_cast<std::int16_t>(rgb[1]);
        TheMachine().ShadowBlue[e] = static_cast<std::int16_t>(rgb[2]);
    }

    // Runs `routine` and returns how many retraces it waited.
    std::int64_t RetracesOf(const std::function<void()>& routine) {
        const std::int64_t before = host.RetraceCount();
        routine();
        return host.RetraceCount() - before;
    }
};

// Writes advance red, green, blue and then the next entry: seven values from entry 10 fill entries
// 10 and 11 and then the red of 12. From entry 255 the fourth to sixth values go to entry 0.
// Reading from 255 steps the same way, so the seventh read is entry 1's red, which is 0 on the
// graphics screen's palette.
TEST_F(PaletteTest, WritesAndReadsStepRedGreenBlueThenTheNextEntryAndWrapAfter255) {
    SetDacWriteIndex(10);
    for (int value = 1; value <= 7; ++value) WriteDacComponent(value);
    EXPECT_EQ(DacEntry(10), (Rgb{1, 2, 3}));
    EXPECT_EQ(DacEntry(11), (Rgb{4, 5, 6}));
    EXPECT_EQ(DacEntry(12)[0], 7);

    SetDacWriteIndex(255);
    for (int value = 11; value <= 16; ++value) WriteDacComponent(value);
    EXPECT_EQ(DacEntry(255), (Rgb{11, 12, 13}));
    EXPECT_EQ(DacEntry(0), (Rgb{14, 15, 16}));

    SetDacReadIndex(255);
    std::array<int, 7> read{};
    for (int& value : read) value = ReadDacComponent();
    EXPECT_EQ(read, (std::array<int, 7>{11, 12, 13, 14, 15, 16, 0}));
}

TEST_F(PaletteTest, TheDacKeepsTheLowSixBitsOfEachComponent) {
    SetDacWriteIndex(40);
    // Only the low six bits survive: 64 becomes 0, 100 becomes 100 - 64 = 36, and 255, -1 and 0x7F
    // all become 63.
    for (const int value : {63, 64, 100, 255, -1, 0x7F}) WriteDacComponent(value);
    EXPECT_EQ(DacEntry(40), (Rgb{63, 0, 36}));
    EXPECT_EQ(DacEntry(41), (Rgb{63, 63, 63}));
    SetDacReadIndex(40);
    EXPECT_EQ(ReadDacComponent(), 63);
    EXPECT_EQ(ReadDacComponent(), 0);
}

TEST_F(PaletteTest, WaitRetracesWaitsOneMoreThanAsked) {
    struct Case {
        int n;
        std::int64_t waited;
    };
    // Each pair is the argument and the retraces waited. Any n of zero or more waits n + 1, and
    // any negative n waits none.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{60, 61}, Case{-1, 0}, Case{-100, 0}}) {
        EXPECT_EQ(RetracesOf([&] { WaitRetraces(c.n); }), c.waited) << c.n;
    }
    EXPECT_EQ(RetracesOf(WaitRetrace), 1);
}

TEST_F(PaletteTest, FadesTakeSixtyFourRetracesFromTheirFirstToTheirLastValues) {
    // Shadow values include one above 63, as palette files may hold.
    SetShadow(1, {63, 32, 0});
    SetShadow(2, {10, 20, 30});
    SetShadow(3, {70, 0, 0});
    struct Case {
        int mode;
        Rgb first1, last1, first2, last2;
        int atStep10Green1;  // entry 1's green at the eleventh step
    };
    // Entry 1's green is 32, and the last field is its value at step 10. Mode 2 subtracts the
    // step, giving 32 - 10 = 22. Mode 3 comes down from 63, giving 63 - 10 = 53, which is above
    // 32. Mode 4 rises to 10, which stays under 32, so it shows 32. Mode 1 climbs from 32 - 63,
    // which is still below zero at step 10, so it shows 0.
    const Case cases[] = {
        {1, {0, 0, 0}, {63, 32, 0}, {0, 0, 0}, {10, 20, 30}, 0},
        {2, {63, 32, 0}, {0, 0, 0}, {10, 20, 30}, {0, 0, 0}, 22},
        {3, {63, 63, 63}, {63, 32, 0}, {63, 63, 63}, {10, 20, 30}, 53},
        {4, {63, 32, 0}, {63, 63, 63}, {10, 20, 30}, {63, 63, 63}, 32},
    };
    for (const Case& c : cases) {
        testing::FrameLog log(host);
        // FrameLog keys frames by the retrace count, so step k of a fade shows in frame start + 1
        // + k. Step 0 is in frame start + 1, step 10 in start + 11 and step 63 in start + 64.
        const std::int64_t start = host.RetraceCount();
        EXPECT_EQ(RetracesOf([&] { FadePalette(c.mode); }), 64) << c.mode;
        WaitRetrace();  // hands over the frame of the last step
        EXPECT_EQ(log.DacEntry(start + 1, 1), c.first1) << c.mode;
        EXPECT_EQ(log.DacEntry(start + 1, 2), c.first2) << c.mode;
        EXPECT_EQ(log.DacEntry(start + 64, 1), c.last1) << c.mode;
        EXPECT_EQ(log.DacEntry(start + 64, 2), c.last2) << c.mode;
        EXPECT_EQ(log.DacEntry(start + 11, 1)[1], c.atStep10Green1) << c.mode;
        // 70 goes out as 70 - 63 = 7 at the end of a fade to black, else as 70, of which the
        // DAC keeps the low six bits.
        EXPECT_EQ(log.DacEntry(start + 64, 3)[0], c.mode == 2 ? 7 : 70 & 63) << c.mode;
        EXPECT_EQ(ShadowEntry(1), (Rgb{63, 32, 0}));  // the fades only read the shadow palette
    }
}

// The shadow palette is never set here, so every one of the 64 frames must hold 0 in all 768 DAC
// bytes.
TEST_F(PaletteTest, FadingInAnAllBlackShadowWritesBlackSixtyFourTimes) {
    testing::FrameLog log(host);
    const std::int64_t start = host.RetraceCount();
    FadePalette(FadeInFromBlack);
    WaitRetrace();
    for (std::int64_t retrace = start + 1; retrace <= start + 64; ++retrace) {
        // ASSERT stops at the first non-zero byte instead of reporting thousands of failures.
        for (const std::uint8_t component : log.At(retrace).dac) ASSERT_EQ(component, 0) << retrace;
    }
}

TEST_F(PaletteTest, OtherFadeModesReturnAtOnceAndChangeNothing) {
    SetShadow(9, {1, 2, 3});
    const auto before = DacContents();
    // Only modes 1 to 4 fade; any other value, including negatives, waits no retrace and leaves
    // the DAC untouched.
    for (const int mode : {0, 5, -1, 99}) {
        EXPECT_EQ(RetracesOf([&] { FadePalette(mode); }), 0) << mode;
    }
    EXPECT_EQ(DacContents(), before);
}

TEST_F(PaletteTest, FadingToWhiteFromTheTextScreenEndsOnItsColours) {
    SelectTextScreen();
    SetTextWidth(80);
    // ReadPalette copies the text screen's DAC into the shadow palette, so the fade ends on those
    // colours rather than on the graphics defaults.
    ReadPalette();
    testing::FrameLog log(host);
    const std::int64_t start = host.RetraceCount();
    FadePalette(FadeInFromWhite);
    WaitRetrace();
    EXPECT_EQ(log.DacEntry(start + 1, 7), (Rgb{63, 63, 63}));
    EXPECT_EQ(log.DacEntry(start + 64, 7), (Rgb{42, 42, 42}));
    EXPECT_EQ(log.DacEntry(start + 64, 20), (Rgb{42, 21, 0}));
}

TEST_F(PaletteTest, EveryFrameOfAFadeShowsOneWholeLevel) {
    // The pattern gives each entry different components. For example, entry 70 gets {6, 42, 57}.
    // That way, a frame that mixed two steps would show.
    for (int entry = 0; entry < 256; ++entry) SetShadow(entry, {entry % 64, (entry * 7) % 64, 63 - entry % 64});
    testing::FrameLog log(host);
    const std::int64_t start = host.RetraceCount();
    FadePalette(FadeOutToBlack);
    WaitRetrace();
    for (int step = 0; step < 64; ++step) {
        const Frame& frame = log.At(start + 1 + step);
        for (int entry = 0; entry < 256; ++entry) {
            const Rgb shadow = ShadowEntry(entry);
            for (int component = 0; component < 3; ++component) {
                // A frame's DAC is a flat array of three bytes per entry, and each byte at step s
                // must be the shadow value minus s, stopping at 0. For example, 57 becomes 47 at
                // step 10.
                ASSERT_EQ(frame.dac[static_cast<std::size_t>(entry * 3 + component)], std::max(shadow[static_cast<std::size_t>(component)] - step, 0))
                    << "step " << step << " entry " << entry;
            }
        }
    }
}

TEST_F(PaletteTest, FadeInEntryRaisesOneEntryAStepPerRetrace) {
    SetShadow(3, {9, 9, 9});
    testing::FrameLog log(host);
    const std::int64_t start = host.RetraceCount();
    const auto before = DacContents();
    // FadeInEntry(3, 0, 0, 63) takes 64 retraces and leaves the target colour in the shadow entry.
    EXPECT_EQ(RetracesOf([] { FadeInEntry(3, 0, 0, 63); }), 64);
    WaitRetrace();
    EXPECT_EQ(ShadowEntry(3), (Rgb{0, 0, 63}));
    for (int step = 0; step < 64; ++step) {
        // Entry 3 occupies bytes 9 to 11. From the first frame its red and green show their target
        // 0, never the old 9s. Blue shows the step number, 0 to 63. Every other entry keeps its
        // earlier value.
        auto expected = before;
        expected[9] = 0;
        expected[10] = 0;
        expected[11] = static_cast<std::uint8_t>(step);
        EXPECT_EQ(log.At(start + 1 + step).dac, expected) << step;
    }
    // Entry 256 lies past the palette, and the call ends with exit status 5.
    EXPECT_EQ(ExitStatusOf([] { FadeInEntry(256, 1, 1, 1); }), 5);
}

TEST_F(PaletteTest, ReadPaletteCopiesTheDacIntoTheShadowPalette) {
    SetDacWriteIndex(0);
    // Byte i gets (i * 5) % 64, so entry e holds bytes 3e to 3e + 2. For example, entry 5 holds 75
    // % 64 = 11, 16 and 21.
    for (int i = 0; i < 768; ++i) WriteDacComponent((i * 5) % 64);
    const std::int64_t before = host.RetraceCount();
    ReadPalette();
    EXPECT_EQ(host.RetraceCount(), before);
    for (int entry = 0; entry < 256; ++entry) {
        EXPECT_EQ(ShadowEntry(entry), (Rgb{(entry * 15) % 64, (entry * 15 + 5) % 64, (entry * 15 + 10) % 64})) << entry;
    }
}

TEST_F(PaletteTest, TheRampPaletteEndsWithTheLastTwoRampsOnTheFirstSixtyFourEntries) {
    SetShadow(31, {1, 1, 1});
    const std::int64_t before = host.RetraceCount();
    SetRampPalette();
    EXPECT_EQ(host.RetraceCount(), before);
    // Each 64-entry block holds a ramp that rises for 32 entries, repeats its top at the next
    // entry and falls back. The first block raises green by 1 and blue by 2 up to {0, 31, 62} at
    // entries 31 and 32. The later blocks peak in blue, in red and blue, and in red.
    const std::array<std::pair<int, Rgb>, 14> entries = {{
        {0, {0, 0, 0}},     {1, {0, 1, 2}},     {31, {0, 31, 62}},  {32, {0, 31, 62}},  {63, {0, 0, 0}},
        {64, {0, 0, 0}},    {95, {0, 0, 62}},   {96, {0, 0, 62}},   {128, {0, 0, 0}},   {159, {31, 0, 62}},
        {160, {31, 0, 62}}, {223, {62, 0, 0}},  {224, {62, 0, 0}},  {255, {0, 0, 0}},
    }};
    for (const auto& [entry, rgb] : entries) EXPECT_EQ(DacEntry(entry), rgb) << entry;
    // The ramp writes the DAC alone. Shadow entry 31 keeps the value set before.
    EXPECT_EQ(ShadowEntry(31), (Rgb{1, 1, 1}));
}

TEST_F(PaletteTest, CyclingMovesTheRangeDownOneEntryAndShowsItAfterOneRetrace) {
    // Entry e starts as {e % 64, e / 64, 1}, so each entry's first two components tell where it
    // came from.
    for (int entry = 0; entry < 256; ++entry) SetShadow(entry, {entry % 64, entry / 64, 1});
    testing::FrameLog log(host);
    const std::int64_t start = host.RetraceCount();
    EXPECT_EQ(RetracesOf([] { CyclePalette(1, 255); }), 1);
    WaitRetrace();
    // The range 1 to 255 moves down by one: entry 254 takes old 255 ({63, 3, 1}), and old entry 1
    // ({1, 0, 1}) goes to 255. Entry 0 lies outside the range and keeps its value.
    EXPECT_EQ(ShadowEntry(0), (Rgb{0, 0, 1}));
    EXPECT_EQ(ShadowEntry(1), (Rgb{2, 0, 1}));
    EXPECT_EQ(ShadowEntry(254), (Rgb{255 % 64, 3, 1}));
    EXPECT_EQ(ShadowEntry(255), (Rgb{1, 0, 1}));
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(log.DacEntry(start + 1, entry), ShadowEntry(entry)) << entry;
    // The frame before the retrace still shows the palette as it was.
    EXPECT_NE(log.DacEntry(start, 255), ShadowEntry(255));

    // This makes 255 calls in all, one for each entry of the range, which brings every entry back
    // to where it began.
    for (int call = 1; call < 255; ++call) CyclePalette(1, 255);
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(ShadowEntry(entry), (Rgb{entry % 64, entry / 64, 1})) << entry;
}

TEST_F(PaletteTest, BlackOutTouchesTheDacAlone) {
    SetShadow(15, {5, 6, 7});
    const std::int64_t before = host.RetraceCount();
    // Blacking out waits no retrace.
    BlackOutDac();
    EXPECT_EQ(host.RetraceCount(), before);
    // All 768 DAC bytes are 0, but shadow entry 15 keeps its value.
    for (const std::uint8_t component : DacContents()) EXPECT_EQ(component, 0);
    EXPECT_EQ(ShadowEntry(15), (Rgb{5, 6, 7}));
}

}  // namespace
}  // namespace zavro
