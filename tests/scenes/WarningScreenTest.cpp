// The warning screen: each group is printed while its entry is black and lights up with its
// fade; the exact texts, where they stand, and how long it all takes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "port/BiosTables.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Palette.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;

// Row and column are 1-based text cells of 8 x 8 pixels, so cell (row r, column c) starts at pixel
// ((c - 1) * 8, (r - 1) * 8).
struct Line {
    int row, column;
    std::string text;
};

// Entry is the palette index the lines are drawn in, and colour is its fully faded-in value. Wait
// is the number of retraces it is held at full after the 64-step fade, before the next group
// starts.
struct Group {
    int entry;
    std::vector<Line> lines;
    Rgb colour;
    int wait;
};

const Rgb kBlue = {0, 0, 63};

// The first page uses entries 1 to 11, one per group, in rising order. The checks at 777 rely on
// that order.
const std::vector<Group> kFirstPage = {
    {1, {{1, 16, "WARNING!"}}, {63, 0, 0}, 60},
    {2, {{3, 3, "To run this demo, you will require:"}}, {0, 63, 0}, 120},
    {3, {{5, 9, "a genuine Intel 801286"}}, kBlue, 120},
    {4, {{7, 1, "a genuine Microsoft Windows 95 keyboard"}}, kBlue, 120},
    {5, {{9, 5, "a genuine MACH 512 super-ultra-"}, {10, 9, "accelerator video card"}}, kBlue, 120},
    {6, {{12, 6, "a genuine Sony Trinitron 48\""}, {13, 13, " Z-VGA monitor"}}, kBlue, 120},
    {7, {{15, 8, "a genuine 1024-bit Gravis"}, {16, 7, "Super-Deluxe-UltraSound Pro"}}, kBlue, 60},
    {8, {{17, 3, "(with 500 megs of on-board memory)"}}, kBlue, 120},
    {9, {{19, 7, "a genuine Microsoft InPort"}, {20, 12, "PCI Bus Mouse Pro"}}, kBlue, 60},
    {10, {{21, 3, "(the one with many colorful buttons"}, {22, 9, "and glows in the dark)"}}, kBlue, 120},
    {11, {{24, 4, "a genuine 4-gigabyte (2 ns) SIMM"}}, kBlue, 180},
};

// Second-page line drawn in entry 11, which is already lit when that page appears.
const Line kOpening = {1, 14, "a genuine..."};

// The second page uses entries 12 to 19, again in rising order.
const std::vector<Group> kSecondPage = {
    {12, {{2, 8, "Enhanced PCMCIA (type II)"}, {3, 9, "5-terrabyte hard drive"}}, kBlue, 60},
    {13, {{4, 3, "(for the swapfile(s) used later on)"}}, kBlue, 120},
    {14, {{6, 2, "20 ms, Ultra-Density (16 gigs) CD-ROM"}, {7, 7, "(I don't know why, yet...)"}}, kBlue, 120},
    {15, {{9, 5, "345 600 bps parallel-port MODEM"}, {10, 1, "(for using data files on MY hard drive)"}}, kBlue, 120},
    {16, {{12, 3, "70-base T, 25 gigabit Ethernet card"}, {13, 3, "(Duh... Why do I need this, again?)"}}, kBlue, 120},
    {17, {{15, 4, "Colorado 20-gigabyte tape backup"}, {16, 2, "(you never know what might happen...)"}}, kBlue, 120},
    {18, {{18, 3, "MaxyScan 48-bit-funky-color scanner"}, {19, 3, "(isn't a scanner just fun to have?)"}}, kBlue, 200},
    {19, {{21, 6, "(If you spent more than 200$"}, {22, 3, "for all this junk, you got robbed!)"}}, {48, 0, 63}, 500},
};

using Screenful = std::array<std::uint8_t, 64000>;

// Draws a line as the text layer would: every cell black except the set font bits.
void DrawLine(Screenful& screen, const Line& line, int entry) {
    // Each character fills its whole 8 x 8 cell: set font bits take the entry and clear bits
    // become 0. Mask 0x80 >> x makes x = 0 the leftmost pixel. For example, "WARNING!" at row 1,
    // column 16 covers x = 120..183 and y = 0..7.
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(line.text[i]);
        const int left = (line.column - 1 + static_cast<int>(i)) * 8;
        const int top = (line.row - 1) * 8;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool set = (Font8x8[static_cast<std::size_t>(code * 8 + y)] & (0x80 >> x)) != 0;
                screen[static_cast<std::size_t>((top + y) * 320 + left + x)] = set ? static_cast<std::uint8_t>(entry) : 0;
            }
        }
    }
}

bool ShowsPage(const Frame& frame, const Screenful& expected) {
    // Compares only the 64000 bytes of the 320 x 200 screen.
    return std::equal(expected.begin(), expected.end(), frame.videoMemory.begin());
}

int PixelsOfEntry(const Frame& frame, int entry) {
    int count = 0;
    for (std::size_t i = 0; i < 64000; ++i) count += frame.videoMemory[i] == entry;
    return count;
}

Rgb EntryOf(const Frame& frame, int entry) {
    // The frame's DAC is a flat array of RGB triples, so entry n starts at byte 3n.
    const auto base = static_cast<std::size_t>(entry * 3);
    return {frame.dac[base], frame.dac[base + 1], frame.dac[base + 2]};
}

// The retraces at which each group's fade begins, in table order, and the end.
std::vector<std::int64_t> FadeStarts() {
    // Each group takes 64 fade steps, its wait, and 1 more retrace. The first group ends at 64 +
    // 60 + 1 = 125, where the second starts. Summed over all 19 groups this gives 1235 + 2560 =
    // 3795, which is the value pushed last.
    std::vector<std::int64_t> starts;
    std::int64_t at = 0;
    for (const auto* groups : {&kFirstPage, &kSecondPage}) {
        for (const Group& group : *groups) {
            starts.push_back(at);
            at += 64 + group.wait + 1;
        }
    }
    starts.push_back(at);
    return starts;
}

class WarningScreenTest : public testing::ShowTest {
protected:
    WarningScreenTest() {
        SelectGraphicsScreen();
        // What an earlier screen might have left: a picture, a lit palette, a shadow palette.
        FillBox(0, 0, 319, 199, 200);
        TheMachine().ShadowRed.fill(9);
        TheMachine().ShadowBlue.fill(9);
    }
};

TEST_F(WarningScreenTest, EachGroupAppearsOnlyWithItsFadeAndTheWholeTakes3795Retraces) {
    const std::vector<std::int64_t> starts = FadeStarts();
    ASSERT_EQ(starts.back(), 3795);
    // The log records frames at each fade start and at the end, which is what the page checks
    // below read.
    const testing::FrameLog log(host, starts);
    WarningScreen();
    EXPECT_EQ(host.RetraceCount(), 3795);
    host.FinishRun();

    // Halfway through the first fade, red is 31 of 63. By step 64 it is full.
    EXPECT_EQ(log.DacEntry(32, 1), (Rgb{31, 0, 0}));
    EXPECT_EQ(log.DacEntry(64, 1), (Rgb{63, 0, 0}));

    Screenful page{};
    std::int64_t fadeStart = 0;
    int pageNumber = 1;
    for (const auto* groups : {&kFirstPage, &kSecondPage}) {
        // The second page starts from a cleared screen, with only the opening line drawn in entry
        // 11.
        if (groups == &kSecondPage) {
            page.fill(0);
            DrawLine(page, kOpening, 11);
            pageNumber = 2;
            // Entry 11 is lit already: the opening line is visible from its first frame.
            EXPECT_EQ(log.DacEntry(fadeStart, 11), kBlue);
        }
        for (const Group& group : *groups) {
            for (const Line& line : group.lines) {
                // Each line is centred: the expected column is 20 - length / 2 with integer
                // division. For example, 8 characters give column 16.
                ASSERT_EQ(static_cast<int>(20 - line.text.size() / 2), line.column) << line.text;
                DrawLine(page, line, group.entry);
            }
            // Printed while black; still black after the first step; full after the last.
            const Frame& printed = log.At(fadeStart);
            // At its fade start, the new group's lines are already on screen along with everything
            // printed earlier on the page.
            EXPECT_TRUE(ShowsPage(printed, page)) << "page " << pageNumber << " entry " << group.entry;
            EXPECT_GT(PixelsOfEntry(printed, group.entry), 0) << group.entry;
            EXPECT_EQ(EntryOf(printed, group.entry), (Rgb{0, 0, 0})) << group.entry;
            EXPECT_EQ(log.DacEntry(fadeStart + 1, group.entry), (Rgb{0, 0, 0})) << group.entry;
            EXPECT_EQ(log.DacEntry(fadeStart + 64, group.entry), group.colour) << group.entry;
            EXPECT_EQ(log.DacEntry(fadeStart + 64 + group.wait, group.entry), group.colour) << group.entry;
            // Only entries already faded in are lit.
            for (int entry = 0; entry < 256; ++entry) {
                // Entries below the current group's entry have already faded in and may be lit.
                // Every other entry must still be black in the frame where the group is printed.
                if (entry >= 1 && entry < group.entry) continue;
                EXPECT_EQ(EntryOf(printed, entry), (Rgb{0, 0, 0})) << group.entry << " " << entry;
            }
            // This step must match the one in FadeStarts, or the frames looked up would not be the
            // fade starts.
            fadeStart += 64 + group.wait + 1;
        }
    }
    // The last frame is that of retrace 3795, and it shows the whole second page.
    EXPECT_EQ(log.Count(), 3796u);
    // The final frame shows the complete second page, including the opening line.
    EXPECT_TRUE(ShowsPage(log.At(3795), page));
}

TEST_F(WarningScreenTest, ItLeavesTheSecondPageWithEntriesOneToNineteenLit) {
    WarningScreen();
    // Indexed directly by entry number, so index 0 stays black.
    std::array<Rgb, 20> lit{};
    for (const auto* groups : {&kFirstPage, &kSecondPage}) {
        for (const Group& group : *groups) lit[static_cast<std::size_t>(group.entry)] = group.colour;
    }
    for (int entry = 0; entry < 256; ++entry) {
        const Rgb expected = entry >= 1 && entry <= 19 ? lit[static_cast<std::size_t>(entry)] : Rgb{0, 0, 0};
        EXPECT_EQ(DacEntry(entry), expected) << entry;
        // The DAC and the shadow palette must agree entry for entry when the screen ends.
        EXPECT_EQ(ShadowEntry(entry), expected) << entry;
    }
    EXPECT_EQ(CurrentScreen(), Screen::Graphics);
}

TEST_F(WarningScreenTest, PendingKeysAreLeftForTheTitleScreen) {
    // Neither key is consumed: the pending "5" and the "x" that arrives at retrace 100 during the
    // screen are both still queued afterwards.
    host.AddKey({"5", std::nullopt});
    host.AddKey({"x", 100});
    WarningScreen();
    EXPECT_EQ(host.TakeKey(), "5");
    EXPECT_EQ(host.TakeKey(), "x");
}

}  // namespace
}  // namespace zavro
