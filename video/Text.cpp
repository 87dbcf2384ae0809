/*
 * Keeps a text cursor, shared through the machine state, and writes characters at it: into
 * two-byte character/attribute cells of text memory, or, on the graphics screen, as 8 x 8 font
 * glyphs drawn straight into video memory. The public calls check their arguments and end the
 * program with an illegal function call on a bad one. PrintText moves a text that will not fit to
 * a fresh line, then hands each byte to WriteCharacter, which wraps at the text width through
 * EndLine; EndLine scrolls rows 1 to 24 once the cursor sits on the window's bottom row. Every
 * change is noted to the display.
 */
#include "video/Text.h"

#include <algorithm>
#include <cstdint>

#include "port/BiosTables.h"
#include "video/Display.h"
#include "video/Machine.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

constexpr int kWindowBottom = 24;  // rows 1..24 scroll; row 25 lies below the window
constexpr int kCellSize = 8;
constexpr int kCarriageReturn = 13;
constexpr int kBlankAttribute = 7;

TextCursorPosition& Cursor() { return TheMachine().TextCursor; }

// Rows and columns are 1-based and each cell is two bytes, character then attribute: row 2, column
// 3 lies at ((1 * kTextMemoryColumns) + 2) * 2.
std::size_t CellOffset(int row, int column) {
    return static_cast<std::size_t>(((row - 1) * kTextMemoryColumns + (column - 1)) * 2);
}

// On the graphics screen a text row is kCellSize pixel lines of kScreenWidth bytes, so pixel rows
// 2 to 24 move up one text row and row 24 is cleared to 0; row 25 is never touched.
void ScrollWindowUp() {
    Machine& machine = TheMachine();
    if (CurrentScreen() == Screen::Graphics) {
        auto& pixels = machine.VideoMemory;
        const auto rowBytes = kScreenWidth * kCellSize;
        std::copy(pixels.begin() + rowBytes, pixels.begin() + kWindowBottom * rowBytes, pixels.begin());
        std::fill(pixels.begin() + (kWindowBottom - 1) * rowBytes, pixels.begin() + kWindowBottom * rowBytes,
                  std::uint8_t{0});
        NoteVideoMemoryChange();
        return;
    }
    auto& cells = machine.TextMemory;
    std::copy(cells.begin() + static_cast<std::ptrdiff_t>(CellOffset(2, 1)),
              cells.begin() + static_cast<std::ptrdiff_t>(CellOffset(kWindowBottom + 1, 1)), cells.begin());
    // The new bottom row is blanked with attribute 7, not with the current text colour.
    for (int column = 1; column <= kTextMemoryColumns; ++column) {
        cells[CellOffset(kWindowBottom, column)] = ' ';
        cells[CellOffset(kWindowBottom, column) + 1] = kBlankAttribute;
    }
    NoteTextMemoryChange();
}

// The cursor never passes kWindowBottom from here: on the bottom row the window scrolls and the
// cursor stays there.
void EndLine() {
    Cursor().column = 1;
    if (Cursor().row < kWindowBottom) {
        ++Cursor().row;
    } else {
        ScrollWindowUp();
        Cursor().row = kWindowBottom;
    }
    NoteDisplayChange();
}

// The font holds 8 bytes per code, the high bit on the left; unset bits write 0, so the whole cell
// is overwritten: a line of 0x81 lights only its first and last pixel.
void DrawGlyphCell(std::uint8_t code) {
    const int left = (Cursor().column - 1) * kCellSize;
    const int top = (Cursor().row - 1) * kCellSize;
    const auto color = static_cast<std::uint8_t>(CurrentTextColor());
    for (int line = 0; line < kCellSize; ++line) {
        const std::uint8_t bits = Font8x8[static_cast<std::size_t>(code * kCellSize + line)];
        auto pixel = TheMachine().VideoMemory.begin() + (top + line) * kScreenWidth + left;
        for (int bit = 0; bit < kCellSize; ++bit, ++pixel) {
            *pixel = (bits & (0x80 >> bit)) != 0 ? color : std::uint8_t{0};
        }
    }
    NoteVideoMemoryChange();
}

void WriteCharacter(std::uint8_t code) {
    if (code == kCarriageReturn) {
        EndLine();
        return;
    }
    // Writing into the last column leaves the cursor one past the width; the wrap waits for the
    // next character, so filling the last column never scrolls on its own.
    if (Cursor().column > TextWidth()) EndLine();
    if (CurrentScreen() == Screen::Graphics) {
        DrawGlyphCell(code);
    } else {
        auto& cells = TheMachine().TextMemory;
        const auto cell = CellOffset(Cursor().row, Cursor().column);
        cells[cell] = code;
        cells[cell + 1] = static_cast<std::uint8_t>(CurrentTextColor());
        NoteTextMemoryChange();
    }
    ++Cursor().column;
}

}  // namespace

void SetTextColor(int color) {
    // The colour range depends on the screen: 0 to 255 on graphics, 0 to 15 otherwise.
    const int highest = CurrentScreen() == Screen::Graphics ? 255 : 15;
    if (color < 0 || color > highest) FatalRuntimeError(kIllegalFunctionCall);
    StoreTextColor(color);
}

void LocateCursor(int row, int column) {
    if (row < 1 || row > kTextRows || column < 1 || column > TextWidth()) {
        FatalRuntimeError(kIllegalFunctionCall);
    }
    Cursor() = {row, column};
    NoteDisplayChange();
}

void LocateColumn(int column) { LocateCursor(Cursor().row, column); }

void PrintText(std::string_view text) {
    if (text.empty()) return;
    const int remaining = TextWidth() - Cursor().column + 1;
    // At column 1 a text too long for the line is not moved again but wraps character by
    // character.
    if (static_cast<int>(text.size()) > remaining && Cursor().column != 1) EndLine();
    for (const char character : text) WriteCharacter(static_cast<std::uint8_t>(character));
}

void PrintLine(std::string_view text) {
    PrintText(text);
    EndLine();
}

// A cursor left one past the width by a pending wrap reads as column 1.
int CursorColumn() { return Cursor().column > TextWidth() ? 1 : Cursor().column; }

void PrintCentered(std::string_view text, int row, int color) {
    // A text of 10 characters starts at column 15; one of 40 would give column 0, which
    // LocateCursor refuses.
    const int column = 20 - static_cast<int>(text.size()) / 2;
    LocateCursor(row, column);
    SetTextColor(color);
    PrintText(text);
}

}  // namespace zavro
