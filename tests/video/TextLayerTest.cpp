// The text layer: the cursor with its deferred wrap, line ends and scrolling in the text
// window, centred texts and the glyphs printed on the graphics screen.

#include <array>
#include <cstdint>
#include <string>

#include "tests/TestSupport.h"
#include "port/BiosTables.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Text.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Cell = std::array<std::uint8_t, 64>;

// The 8 x 8 pixels of text cell (row, column) on the graphics screen.
Cell CellPixels(int row, int column) {
    // Rows and columns are 1-based. Cell (row, column) covers pixels x = (column - 1) * 8 and y =
    // (row - 1) * 8 onward, so cell (2, 3) starts at pixel (16, 8), offset 8 * 320 + 16 = 2576.
    Cell cell{};
    for (int line = 0; line < 8; ++line) {
        for (int x = 0; x < 8; ++x) {
            cell[static_cast<std::size_t>(line * 8 + x)] =
                TheMachine().VideoMemory[static_cast<std::size_t>(((row - 1) * 8 + line) * 320 + (column - 1) * 8 + x)];
        }
    }
    return cell;
}

// What printing `code` in `color` leaves in a cell: the colour on set font bits, 0 elsewhere.
Cell GlyphCell(std::uint8_t code, std::uint8_t color) {
    Cell cell{};
    for (int line = 0; line < 8; ++line) {
        const std::uint8_t bits = Font8x8[static_cast<std::size_t>(code * 8 + line)];
        for (int x = 0; x < 8; ++x) {
            // The font byte's top bit is the leftmost pixel, hence 0x80 >> x.
            cell[static_cast<std::size_t>(line * 8 + x)] = (bits & (0x80 >> x)) != 0 ? color : 0;
        }
    }
    return cell;
}

std::uint8_t TextCode(int row, int column) {
    // Both helpers use the 80-cell row stride of TextMemory, whatever the screen width.
    return TheMachine().TextMemory[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)];
}
std::uint8_t TextAttribute(int row, int column) {
    return TheMachine().TextMemory[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
}

class TextLayerTest : public testing::ShowTest {};

TEST_F(TextLayerTest, FortyCharactersLeaveTheWrapPendingOnTheSameRow) {
    SelectGraphicsScreen();
    LocateCursor(3, 1);
    for (int i = 0; i < 40; ++i) PrintText("x");
    EXPECT_EQ(TheMachine().TextCursor.row, 3);
    // Forty characters fill columns 1 to 40 of row 3, and the row does not change yet.
    // CursorColumn reports 1 for the pending wrap, and row 4 is still empty.
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CellPixels(3, 40), GlyphCell('x', 15));
    EXPECT_EQ(CellPixels(4, 1), Cell{});

    PrintText("A");
    // The next character first takes the pending wrap. It lands at (4, 1), which leaves the cursor
    // at column 2.
    EXPECT_EQ(TheMachine().TextCursor.row, 4);
    EXPECT_EQ(CursorColumn(), 2);
    const std::array<std::uint8_t, 8> capitalA = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
    const Cell printed = CellPixels(4, 1);
    for (int line = 0; line < 8; ++line) {
        for (int x = 0; x < 8; ++x) {
            const int expected = (capitalA[static_cast<std::size_t>(line)] & (0x80 >> x)) != 0 ? 15 : 0;
            EXPECT_EQ(printed[static_cast<std::size_t>(line * 8 + x)], expected) << line << "," << x;
        }
    }
}

TEST_F(TextLayerTest, TheWrapWorksTheSameOnTheEightyColumnScreen) {
    LocateCursor(2, 75);
    // This exactly fills 80 columns and leaves the wrap pending on row 2. "g" then starts row 3
    // with the default attribute 7.
    PrintText("abcdef");  // exactly the six columns 75 to 80
    EXPECT_EQ(TheMachine().TextCursor.row, 2);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(TextCode(2, 80), 'f');
    PrintText("g");
    EXPECT_EQ(TextCode(3, 1), 'g');
    EXPECT_EQ(TextAttribute(3, 1), 7);
}

TEST_F(TextLayerTest, TextThatDoesNotFitStartsOnTheNextRow) {
    struct Case {
        int column;
        std::string text;
        int firstRow, firstColumn;  // where the first character lands
        int endRow, endColumn;      // TheMachine().TextCursor afterwards (column 41: wrap pending)
    };
    // A text that does not fit starts a new row first. From column 35, ten characters would end at
    // 44 > 40, so they go to (6, 1) and end at column 11. Six characters end exactly at 40,
    // leaving 41. From column 40, "ab" needs 41. Forty-five characters cannot fit any row, so they
    // print in place: 40 on row 5 and 5 on row 6, ending at column 6.
    const Case cases[] = {
        {35, "0123456789", 6, 1, 6, 11},
        {35, "012345", 5, 35, 5, 41},
        {40, "ab", 6, 1, 6, 3},
        {1, std::string(45, 'L'), 5, 1, 6, 6},  // longer than a row: no line end first
        {41, "z", 6, 1, 6, 2},                   // a pending wrap always moves on
    };
    for (const Case& c : cases) {
        SelectGraphicsScreen();
        ClearScreen();
        // Column 41 cannot be located, so that case prints one character at column 40 to leave the
        // wrap pending.
        LocateCursor(5, c.column == 41 ? 40 : c.column);
        if (c.column == 41) PrintText("w");
        PrintText(c.text);
        EXPECT_EQ(TheMachine().TextCursor.row, c.endRow) << c.text;
        EXPECT_EQ(TheMachine().TextCursor.column, c.endColumn) << c.text;
        EXPECT_EQ(CellPixels(c.firstRow, c.firstColumn), GlyphCell(static_cast<std::uint8_t>(c.text[0]), 15))
            << c.text;
    }
}

TEST_F(TextLayerTest, PrintLineConsumesAPendingWrap) {
    SelectGraphicsScreen();
    LocateCursor(3, 1);
    // Forty characters leave the wrap pending. The line end then takes only that one step, to row
    // 4 and not row 5.
    PrintLine(std::string(40, '#'));
    EXPECT_EQ(TheMachine().TextCursor.row, 4);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);

    PrintLine("");
    EXPECT_EQ(TheMachine().TextCursor.row, 5);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);

    PrintText("");  // the empty text changes nothing
    EXPECT_EQ(TheMachine().TextCursor.row, 5);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
}

TEST_F(TextLayerTest, ALineEndOnRow24ScrollsTheGraphicsWindowByEightPixelRows) {
    SelectGraphicsScreen();
    // Each pixel row y gets colour y + 1, so every pixel shows which row it came from.
    for (int y = 0; y < 200; ++y) FillBox(0, y, 319, y, y + 1);
    WriteVideoByte(64000, 0xEE);
    LocateCursor(24, 7);
    PrintLine("");
    EXPECT_EQ(TheMachine().TextCursor.row, 24);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
    for (int y = 0; y < 200; ++y) {
        // The window covers text rows 1 to 24, which are pixel rows 0 to 191. Rows 0 to 183 take
        // the row eight below (colour y + 9), rows 184 to 191 become 0, and text row 25 (192 to
        // 199) is untouched.
        const int expected = y < 184 ? y + 9 : y < 192 ? 0 : y + 1;
        EXPECT_EQ(GetPixel(0, y), expected) << y;
        EXPECT_EQ(GetPixel(319, y), expected) << y;
    }
    EXPECT_EQ(TheMachine().VideoMemory[64000], 0xEE);
}

TEST_F(TextLayerTest, ALineEndOnRow24ScrollsTheTextWindowByOneRow) {
    for (int row = 1; row <= 25; ++row) {
        LocateCursor(row, 1);
        // Row r gets '@' + r: row 1 is 'A', row 24 is 'X' and row 25 is 'Y'.
        PrintText(std::string(1, static_cast<char>('@' + row)));
    }
    LocateCursor(24, 80);
    PrintText("!");  // wrap pending on row 24
    PrintText("?");  // the line end scrolls, then "?" goes to row 24, column 1
    EXPECT_EQ(TheMachine().TextCursor.row, 24);
    EXPECT_EQ(TheMachine().TextCursor.column, 2);
    // After the scroll, each row up to 22 holds what was one row below. Row 23 holds old row 24
    // with its '!', and row 24 is blank apart from the '?'.
    for (int row = 1; row <= 22; ++row) EXPECT_EQ(TextCode(row, 1), '@' + row + 1) << row;
    EXPECT_EQ(TextCode(23, 1), 'X');
    EXPECT_EQ(TextCode(23, 80), '!');
    EXPECT_EQ(TextCode(24, 1), '?');
    EXPECT_EQ(TextCode(24, 2), ' ');
    EXPECT_EQ(TextCode(24, 80), ' ');
    EXPECT_EQ(TextCode(25, 1), 'Y');  // row 25 lies outside the window
}

TEST_F(TextLayerTest, ALineEndOnRow25ScrollsTheWindowAndLeavesTheCursorOnRow24) {
    SelectGraphicsScreen();
    FillBox(0, 0, 319, 199, 9);
    LocateCursor(25, 3);
    PrintText("Z");
    // A line end on row 25 still scrolls only rows 1 to 24, and the cursor lands on row 24.
    PrintLine("");
    EXPECT_EQ(TheMachine().TextCursor.row, 24);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
    // Pixel row 185 is in text row 24 (184 to 191), and 183 is in row 23. The "Z" in row 25 stays
    // where it was printed.
    EXPECT_EQ(GetPixel(5, 185), 0);                         // row 24 cleared
    EXPECT_EQ(GetPixel(5, 183), 9);                         // rows above moved up
    EXPECT_EQ(CellPixels(25, 3), GlyphCell('Z', 15));       // row 25 kept
    EXPECT_EQ(GetPixel(100, 199), 9);
}

TEST_F(TextLayerTest, PrintCenteredStartsAtTwentyMinusHalfTheLength) {
    struct Case {
        int length, column;
    };
    // The start is 20 minus half the length, rounded down: 8 gives 16, 39 gives 20 - 19 = 1, 22
    // gives 9, and both 1 and 0 give 20. The cursor ends at start + length. The colour 44 stays
    // current afterwards.
    for (const Case c : {Case{8, 16}, Case{39, 1}, Case{22, 9}, Case{1, 20}, Case{0, 20}}) {
        SelectGraphicsScreen();
        ClearScreen();
        PrintCentered(std::string(static_cast<std::size_t>(c.length), 'o'), 12, 44);
        EXPECT_EQ(CurrentTextColor(), 44);
        EXPECT_EQ(TheMachine().TextCursor.row, 12) << c.length;
        EXPECT_EQ(TheMachine().TextCursor.column, c.column + c.length) << c.length;
        if (c.length == 0) continue;
        EXPECT_EQ(CellPixels(12, c.column), GlyphCell('o', 44)) << c.length;
        EXPECT_EQ(CellPixels(12, c.column + c.length - 1), GlyphCell('o', 44)) << c.length;
        const Cell before = c.column > 1 ? CellPixels(12, c.column - 1) : Cell{};
        // A neighbour cell beyond column 40 does not exist, so that side counts as blank.
        const Cell after = c.column + c.length <= 40 ? CellPixels(12, c.column + c.length) : Cell{};
        EXPECT_EQ(before, Cell{}) << c.length;
        EXPECT_EQ(after, Cell{}) << c.length;
    }
    // Forty characters would start at 20 - 20 = 0, and the call ends with status 5.
    EXPECT_EQ(ExitStatusOf([] { PrintCentered(std::string(40, 'o'), 1, 1); }), 5);
}

TEST_F(TextLayerTest, LocateRefusesPositionsOutsideTheScreen) {
    struct Case {
        bool graphics;
        int row, column;
    };
    const Case refused[] = {{true, 0, 1},  {true, 26, 1},  {true, 1, 0},  {true, 1, 41},
                            {false, 1, 81}, {false, 26, 80}, {false, -1, 5}};
    for (const Case& c : refused) {
        if (c.graphics) SelectGraphicsScreen();
        EXPECT_EQ(ExitStatusOf([&] { LocateCursor(c.row, c.column); }), 5) << c.row << "," << c.column;
    }
    SelectGraphicsScreen();
    EXPECT_EQ(ExitStatusOf([] { LocateColumn(41); }), 5);
    EXPECT_EQ(ExitStatusOf([] { LocateColumn(0); }), 5);
    SelectGraphicsScreen();
    // Colours go up to 255, and 256 ends with status 5.
    EXPECT_EQ(ExitStatusOf([] { SetTextColor(256); }), 5);

    // The edges themselves are fine, and locating clears a pending wrap.
    SelectGraphicsScreen();
    // At (25, 40), "e" leaves the wrap pending without scrolling. LocateColumn(40) then drops the
    // pending wrap, so both the stored column and CursorColumn read 40.
    LocateCursor(25, 40);
    PrintText("e");
    LocateColumn(40);
    EXPECT_EQ(TheMachine().TextCursor.row, 25);
    EXPECT_EQ(TheMachine().TextCursor.column, 40);
    EXPECT_EQ(CursorColumn(), 40);
}

TEST_F(TextLayerTest, PrintingOverAPictureLeavesBlackBoxesBehindTheCharacters) {
    SelectGraphicsScreen();
    FillBox(0, 0, 319, 199, 200);
    LocateCursor(2, 3);
    PrintText("I ");
    Cell expected = GlyphCell('I', 15);
    EXPECT_EQ(CellPixels(2, 3), expected);
    EXPECT_EQ(CellPixels(2, 4), Cell{});  // a blank is a black box
    // Cell (2, 3) covers x 16 to 23 and y 8 to 15, and the blank after it covers x 24 to 31. The
    // four probes sit just outside both cells.
    EXPECT_EQ(GetPixel(15, 8), 200);      // the cell to the left is untouched
    EXPECT_EQ(GetPixel(32, 8), 200);      // and the one to the right
    EXPECT_EQ(GetPixel(16, 7), 200);      // and the row above
    EXPECT_EQ(GetPixel(16, 16), 200);     // and the row below
}

TEST_F(TextLayerTest, TheWholeCharacterSetPrintedOneByOneEndsOnRow7Column17) {
    SelectGraphicsScreen();
    LocateCursor(1, 1);
    SetTextColor(1);
    // Codes 32 to 255 are 224 characters, and 32 'q's make 256 in all. Six full rows of 40 hold
    // 240, so the last 16 end at (7, 16) and the cursor rests at (7, 17).
    for (int code = 32; code < 288; ++code) PrintText(std::string(1, static_cast<char>(code < 256 ? code : 'q')));
    EXPECT_EQ(TheMachine().TextCursor.row, 7);
    EXPECT_EQ(TheMachine().TextCursor.column, 17);
    EXPECT_EQ(CellPixels(1, 1), GlyphCell(' ', 1));
    EXPECT_EQ(CellPixels(1, 34), GlyphCell('A', 1));  // code 65 is the 34th printed
    // Code 255 is the 224th printed. The 200 before row 6 leave it in column 224 - 200 = 24.
    EXPECT_EQ(CellPixels(6, 24), GlyphCell(255, 1));  // code 255 is the 224th printed
    EXPECT_EQ(CellPixels(7, 16), GlyphCell('q', 1));
    EXPECT_EQ(CellPixels(7, 17), Cell{});
    EXPECT_EQ(CellPixels(8, 1), Cell{});
}

TEST_F(TextLayerTest, PrintingOnATextScreenStoresCodeAndColour) {
    SetTextColor(4);
    LocateCursor(25, 79);
    // On a text screen each cell gets the code byte and the colour as its attribute byte. The
    // second character fills column 80, so the wrap is pending (CursorColumn 1) and row 25 does
    // not scroll.
    PrintText("\xDB\xB0");
    EXPECT_EQ(TextCode(25, 79), 0xDB);
    EXPECT_EQ(TextAttribute(25, 79), 4);
    EXPECT_EQ(TextCode(25, 80), 0xB0);
    EXPECT_EQ(TheMachine().TextCursor.row, 25);
    EXPECT_EQ(CursorColumn(), 1);
}

}  // namespace
}  // namespace zavro
