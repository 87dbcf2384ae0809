/*
 * Checks how a text screen's cells become UTF-8 text. Cells are character and attribute byte pairs
 * in rows kTextMemoryColumns wide. Codes 128..255 are compared with the system's IBM437 converter
 * through iconv. The expected strings show that each row ends in a newline, that trailing blanks
 * and NULs are trimmed, and that empty rows at the bottom are dropped. On a 40-column screen only
 * the first 40 cells of each row are read.
 */
#include "host/present/TextScreenText.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zavro {
namespace {

void PutText(Frame& frame, int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Row and column are 1-based. Character i goes to byte ((row - 1) * kTextMemoryColumns +
        // column - 1) * 2 + i * 2, and the byte after it gets attribute 7.
        const std::size_t cell = static_cast<std::size_t>(((row - 1) * kTextMemoryColumns + column - 1) * 2) + i * 2;
        frame.textCells[cell] = static_cast<std::uint8_t>(text[i]);
        frame.textCells[cell + 1] = 7;
    }
}

Frame BlankScreen(Screen screen) {
    Frame frame;
    frame.screen = screen;
    for (std::size_t cell = 0; cell < frame.textCells.size(); cell += 2) {
        frame.textCells[cell] = ' ';
        frame.textCells[cell + 1] = 7;
    }
    return frame;
}

// The system's own converter, as an independent reference for the accented letters, the box
// drawing and the Greek and mathematical signs.
std::string SystemCp437ToUtf8(std::uint8_t code) {
    // A new converter is opened for every code and closed before the result is checked. A system
    // without IBM437 throws, so the test fails instead of passing unchecked.
    iconv_t converter = iconv_open("UTF-8", "IBM437");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no IBM437 converter");
    char in[1] = {static_cast<char>(code)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        throw std::runtime_error("IBM437 code " + std::to_string(code) + " failed");
    // iconv counts down outLeft as it writes, so sizeof out - outLeft is the length of the UTF-8
    // it produced.
    return std::string(out, sizeof out - outLeft);
}

TEST(TextScreenText, UpperHalfMatchesTheSystemsCodePage437) {
    for (int code = 128; code < 256; ++code) {
        Frame frame = BlankScreen(Screen::Text80);
        frame.textCells[0] = static_cast<std::uint8_t>(code);
        frame.textCells[2] = 'x';  // keeps code 255, a blank, from being cut
        EXPECT_EQ(TextScreenText(frame), SystemCp437ToUtf8(static_cast<std::uint8_t>(code)) + "x\n") << code;
    }
}

TEST(TextScreenText, TrimsRowsAndDropsEmptyRowsAtTheBottom) {
    Frame frame = BlankScreen(Screen::Text80);
    PutText(frame, 1, 1, "Hello");
    PutText(frame, 3, 5, "indented \xDA\xC4\xBF");
    PutText(frame, 4, 71, "last cells");
    // Two NULs after the x are trimmed like blanks, leaving the row as just "x".
    PutText(frame, 5, 1, std::string("x\0\0", 3));
    EXPECT_EQ(TextScreenText(frame),
              "Hello\n\n    indented \u250C\u2500\u2510\n" + std::string(70, ' ') + "last cells\nx\n");
}

TEST(TextScreenText, FortyColumnScreenHasFortyColumnRows) {
    Frame frame = BlankScreen(Screen::Text40);
    PutText(frame, 25, 31, "0123456789");
    // Cells beyond the 40th hold what the 80-column screen left; the 40-column screen never
    // shows them.
    PutText(frame, 25, 41, "hidden");
    // The 24 rows above are empty but still give newlines because a later row has text. The
    // "hidden" text past column 40 does not appear.
    EXPECT_EQ(TextScreenText(frame), std::string(24, '\n') + std::string(30, ' ') + "0123456789\n");
}

TEST(TextScreenText, BlankScreenIsEmpty) { EXPECT_EQ(TextScreenText(BlankScreen(Screen::Text80)), ""); }

}  // namespace
}  // namespace zavro
