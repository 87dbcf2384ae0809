// Screen selection, clearing, the adapter's default palettes and fonts, and what the end of
// the program does to the screen.

#include <array>
#include <cstdint>

#include "tests/TestSupport.h"
#include "port/BiosTables.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/RuntimeError.h"
#include "video/Text.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;

class ScreenTest : public testing::ShowTest {
protected:
    // This writes one whole entry. Setting the write index first means the three components land
    // on `entry` and not on whatever index an earlier write left.
    void PaintDacEntry(int entry, int red, int green, int blue) {
        SetDacWriteIndex(entry);
        WriteDacComponent(red);
        WriteDacComponent(green);
        WriteDacComponent(blue);
    }

    // EndProgram is expected to end by throwing ProgramExit, and the status is read from that. The
    // -1 shows up only if EndProgram returns normally.
    int EndStatus() {
        try {
            EndProgram(0);
        } catch (const ProgramExit& exit) {
            return exit.exitCode;
        }
        return -1;
    }
};

// This scans every byte of VideoMemory, including those past the 64000 on-screen pixels, such as
// offset 65000.
bool AllVideoMemoryIs(std::uint8_t value) {
    for (const std::uint8_t byte : TheMachine().VideoMemory) {
        if (byte != value) return false;
    }
    return true;
}

// TextMemory always has 80 cells per row with two bytes per cell, code then attribute, even on the
// 40-column screen. For example, cell (row 2, column 3) in zero-based terms starts at (2 * 80 + 3)
// * 2 = 326. A blank cell is a space with attribute 7.
bool AllCellsBlank(int columns) {
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto cell = static_cast<std::size_t>((row * 80 + column) * 2);
            if (TheMachine().TextMemory[cell] != ' ' || TheMachine().TextMemory[cell + 1] != 7) return false;
        }
    }
    return true;
}

// The entries the show reads back on the text screens: text colours 0..15 go through
// entries 0, 1, 2, 3, 4, 5, 20, 7 and 56..63.
const std::array<std::pair<int, Rgb>, 16> kTextScreenEntries = {{
    {0, {0, 0, 0}},     {1, {0, 0, 42}},    {2, {0, 42, 0}},    {3, {0, 42, 42}},
    {4, {42, 0, 0}},    {5, {42, 0, 42}},   {20, {42, 21, 0}},  {7, {42, 42, 42}},
    {56, {21, 21, 21}}, {57, {21, 21, 63}}, {58, {21, 63, 21}}, {59, {21, 63, 63}},
    {60, {63, 21, 21}}, {61, {63, 21, 63}}, {62, {63, 63, 21}}, {63, {63, 63, 63}},
}};

// A few entries of the standard 256-colour table: the sixteen text colours, the grey ramp
// from 16 to 31, and the hue circle from 32 on.
const std::array<std::pair<int, Rgb>, 9> kGraphicsScreenEntries = {{
    {0, {0, 0, 0}},
    {1, {0, 0, 42}},
    {6, {42, 21, 0}},
    {8, {21, 21, 21}},
    {15, {63, 63, 63}},
    {16, {0, 0, 0}},
    {31, {63, 63, 63}},
    {32, {0, 0, 63}},
    {255, {0, 0, 0}},
}};

TEST_F(ScreenTest, SelectingTheGraphicsScreenFromTextClearsEverything) {
    // Offset 65000 lies off the 320 x 200 picture, and it still has to be cleared.
    WriteVideoByte(100, 7);
    WriteVideoByte(65000, 7);
    SetTextColor(4);
    LocateCursor(9, 9);
    PaintDacEntry(1, 1, 2, 3);

    SelectGraphicsScreen();
    EXPECT_EQ(CurrentScreen(), Screen::Graphics);
    EXPECT_TRUE(AllVideoMemoryIs(0));
    // The switch resets the text colour to 15, the cursor to row 1, column 1, and the DAC to the
    // standard 256-colour table.
    EXPECT_EQ(CurrentTextColor(), 15);
    EXPECT_EQ(TheMachine().TextCursor.row, 1);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
    for (const auto& [entry, rgb] : kGraphicsScreenEntries) EXPECT_EQ(DacEntry(entry), rgb) << entry;
}

TEST_F(ScreenTest, SelectingTheCurrentScreenChangesNothing) {
    SelectGraphicsScreen();
    FillBox(0, 0, 319, 199, 33);
    WriteVideoByte(65000, 7);
    PaintDacEntry(33, 1, 2, 3);
    SetTextColor(99);
    LocateCursor(5, 40);
    PrintText("x");  // wrap pending

    SelectGraphicsScreen();
    // Selecting the screen that is already current is a no-op. Pixels, off-screen bytes, the
    // painted entry, colour 99 and the cursor all stay. That includes column 41, which shows the
    // wrap pending after "x" at column 40.
    EXPECT_EQ(GetPixel(319, 199), 33);
    EXPECT_EQ(TheMachine().VideoMemory[65000], 7);
    EXPECT_EQ(DacEntry(33), (Rgb{1, 2, 3}));
    EXPECT_EQ(CurrentTextColor(), 99);
    EXPECT_EQ(TheMachine().TextCursor.row, 5);
    EXPECT_EQ(TheMachine().TextCursor.column, 41);

    // Text40 is reached from graphics by SelectTextScreen, and Text80 by SetTextWidth(80). The
    // same calls are repeated to show that neither clears "kept" nor reloads the painted entry 7.
    for (const Screen screen : {Screen::Text40, Screen::Text80}) {
        if (screen == Screen::Text40) SelectTextScreen();
        else SetTextWidth(80);
        ASSERT_EQ(CurrentScreen(), screen);
        SetTextColor(2);
        PrintText("kept");
        PaintDacEntry(7, 9, 9, 9);
        SelectTextScreen();
        if (screen == Screen::Text80) SetTextWidth(80);
        EXPECT_EQ(CurrentScreen(), screen);
        EXPECT_EQ(DacEntry(7), (Rgb{9, 9, 9}));
        EXPECT_EQ(CurrentTextColor(), 2);
        EXPECT_EQ(TheMachine().TextMemory[0], 'k');
        EXPECT_EQ(TheMachine().TextCursor.column, 5);
    }
}

TEST_F(ScreenTest, TheTextScreenFromGraphicsHasFortyColumnsThenEighty) {
    SelectGraphicsScreen();
    FillBox(0, 0, 319, 199, 5);
    SetTextColor(200);
    PaintDacEntry(20, 0, 0, 0);

    SelectTextScreen();
    EXPECT_EQ(CurrentScreen(), Screen::Text40);
    EXPECT_EQ(TextWidth(), 40);
    // Arriving from graphics sets colour 7, blanks the cells and reloads the text palette, undoing
    // the black written into entry 20.
    EXPECT_EQ(CurrentTextColor(), 7);
    EXPECT_TRUE(AllCellsBlank(40));
    for (const auto& [entry, rgb] : kTextScreenEntries) EXPECT_EQ(DacEntry(entry), rgb) << entry;
    LocateCursor(1, 40);
    // Column 40 is the last one on this screen, so 41 ends with status 5.
    EXPECT_EQ(ExitStatusOf([] { LocateCursor(1, 41); }), 5);

    SelectGraphicsScreen();
    SelectTextScreen();
    PaintDacEntry(20, 0, 0, 0);
    PrintText("gone");
    // Widening to 80 is a real switch. It clears "gone" and reloads the palette that PaintDacEntry
    // blackened.
    SetTextWidth(80);
    EXPECT_EQ(CurrentScreen(), Screen::Text80);
    EXPECT_EQ(TextWidth(), 80);
    EXPECT_TRUE(AllCellsBlank(80));
    EXPECT_EQ(DacEntry(20), (Rgb{42, 21, 0}));  // the second switch loads the palette again
    LocateCursor(1, 80);
}

TEST_F(ScreenTest, ClearScreenKeepsPaletteColourAndOffScreenBytes) {
    SelectGraphicsScreen();
    FillBox(0, 0, 319, 199, 77);
    WriteVideoByte(64000, 1);
    WriteVideoByte(65535, 2);
    PaintDacEntry(77, 10, 20, 30);
    SetTextColor(77);
    LocateCursor(20, 40);
    PrintText("w");

    ClearScreen();
    // Only offsets 0 to 63999 (320 * 200) are cleared. The two bytes written past them stay.
    for (int offset = 0; offset < 64000; ++offset) ASSERT_EQ(TheMachine().VideoMemory[static_cast<std::size_t>(offset)], 0) << offset;
    EXPECT_EQ(TheMachine().VideoMemory[64000], 1);
    EXPECT_EQ(TheMachine().VideoMemory[65535], 2);
    EXPECT_EQ(DacEntry(77), (Rgb{10, 20, 30}));
    // The colour and palette survive a clear, and the cursor goes home. CursorColumn reports 1 as
    // well.
    EXPECT_EQ(CurrentTextColor(), 77);
    EXPECT_EQ(TheMachine().TextCursor.row, 1);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
    EXPECT_EQ(CursorColumn(), 1);

    SelectTextScreen();
    SetTextWidth(80);
    SetTextColor(4);
    LocateCursor(25, 80);
    PrintText("y");
    PaintDacEntry(4, 1, 1, 1);
    ClearScreen();
    // On the text screen, clearing blanks the cells with attribute 7 while the current colour
    // stays 4.
    EXPECT_TRUE(AllCellsBlank(80));
    EXPECT_EQ(CurrentTextColor(), 4);
    EXPECT_EQ(DacEntry(4), (Rgb{1, 1, 1}));
    EXPECT_EQ(TheMachine().TextCursor.row, 1);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
}

TEST_F(ScreenTest, TheFontsAreTheAdaptersCodePage437Shapes) {
    struct Glyph {
        int code;
        std::array<std::uint8_t, 8> rows;
    };
    const Glyph eight[] = {
        {'A', {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
        {'B', {0xFC, 0x66, 0x66, 0x7C, 0x66, 0x66, 0xFC, 0x00}},
        {'a', {0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00}},
        {1, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},
        {0xB0, {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}},
        {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {' ', {}},
    };
    for (const Glyph& glyph : eight) {
        for (std::size_t row = 0; row < 8; ++row) {
            // The 8x8 font has eight bytes per code, so code c's rows are at c * 8 to c * 8 + 7.
            // For example, 'A' (65) is at 520 to 527.
            EXPECT_EQ(Font8x8[static_cast<std::size_t>(glyph.code) * 8 + row], glyph.rows[row]) << glyph.code;
        }
    }
    const std::array<std::uint8_t, 16> capitalA = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                                   0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
    const std::array<std::uint8_t, 16> capitalB = {0x00, 0x00, 0xFC, 0x66, 0x66, 0x66, 0x7C, 0x66,
                                                   0x66, 0x66, 0x66, 0xFC, 0x00, 0x00, 0x00, 0x00};
    for (std::size_t row = 0; row < 16; ++row) {
        // The 8x16 font has sixteen bytes per code: 'A' is at 1040 to 1055.
        EXPECT_EQ(Font8x16['A' * 16 + row], capitalA[row]) << row;
        EXPECT_EQ(Font8x16['B' * 16 + row], capitalB[row]) << row;
        EXPECT_EQ(Font8x16[0xDB * 16 + row], 0xFF) << row;
    }
}

TEST_F(ScreenTest, TheEndReturnsToTheStartUpScreenOnlyWhenAnotherIsCurrent) {
    // From the graphics screen: back to the start-up 80-column screen, cleared.
    SelectGraphicsScreen();
    FillBox(0, 0, 319, 199, 3);
    // The end reports status 0 and, coming from graphics, switches back to the 80-column screen
    // with its palette and blank cells.
    EXPECT_EQ(EndStatus(), 0);
    EXPECT_EQ(CurrentScreen(), Screen::Text80);
    EXPECT_TRUE(AllCellsBlank(80));
    EXPECT_EQ(DacEntry(7), (Rgb{42, 42, 42}));

    // From the start-up screen itself: the closing text stays, and so do its colours.
    SetTextColor(2);
    LocateCursor(12, 30);
    PrintText("good bye");
    PaintDacEntry(2, 0, 20, 0);
    EXPECT_EQ(EndStatus(), 0);
    EXPECT_EQ(CurrentScreen(), Screen::Text80);
    // Row 12, column 30 is cell (11 * 80 + 29) * 2 = 1818. Its code and attribute stay because no
    // switch happens from this screen.
    EXPECT_EQ(TheMachine().TextMemory[static_cast<std::size_t>((11 * 80 + 29) * 2)], 'g');
    EXPECT_EQ(TheMachine().TextMemory[static_cast<std::size_t>((11 * 80 + 29) * 2 + 1)], 2);
    EXPECT_EQ(DacEntry(2), (Rgb{0, 20, 0}));

    // From the 40-column screen: a switch.
    SelectGraphicsScreen();
    SelectTextScreen();
    // The 40-column screen is not the start-up one, so the end switches and clears the text.
    PrintText("forty");
    EXPECT_EQ(EndStatus(), 0);
    EXPECT_EQ(CurrentScreen(), Screen::Text80);
    EXPECT_TRUE(AllCellsBlank(80));
}

}  // namespace
}  // namespace zavro
