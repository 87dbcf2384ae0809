/*
 * Turns a text screen into UTF-8 lines. Each row's character bytes, the even bytes of its two-byte
 * cells, are trimmed of trailing blanks and converted from code page 437. The string is then cut
 * after the last row that kept any character.
 */
#include "host/present/TextScreenText.h"

#include <cstdint>

#include "host/present/Cp437.h"

namespace zavro {
namespace {

// Codes that draw nothing at all: trailing ones are cut from a row.
bool IsBlank(std::uint8_t code) { return code == 0 || code == ' ' || code == 0xFF; }

}  // namespace

std::string TextScreenText(const Frame& frame) {
    const int columns = ScreenColumns(frame.screen);
    std::string text;
    std::size_t endOfLastRow = 0;
    for (int row = 0; row < kTextRows; ++row) {
        const std::uint8_t* cells = frame.textCells.data() + row * kTextMemoryColumns * 2;
        int width = columns;
        while (width > 0 && IsBlank(cells[(width - 1) * 2])) --width;
        for (int column = 0; column < width; ++column) AppendUtf8(text, Cp437ToUnicode(cells[column * 2]));
        text.push_back('\n');
        // Empty rows still get their line end, so they stay when a later row has text. Only the
        // trailing empty rows fall to the final resize.
        if (width > 0) endOfLastRow = text.size();
    }
    text.resize(endOfLastRow);
    return text;
}

}  // namespace zavro
