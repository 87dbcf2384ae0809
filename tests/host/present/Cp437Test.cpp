#include "host/present/Cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zavro {
namespace {

TEST(Cp437, ControlCodesShowTheAdaptersGlyphs) {
    const std::vector<std::pair<std::uint8_t, char32_t>> cases = {
        {0, U' '},       {1, U'\u263A'},  {3, U'\u2665'},   {7, U'\u2022'},  {13, U'\u266A'},
        {16, U'\u25BA'}, {24, U'\u2191'}, {27, U'\u2190'},  {31, U'\u25BC'}, {32, U' '},
        {65, U'A'},      {126, U'~'},     {127, U'\u2302'},
    };
    for (const auto& [code, character] : cases) {
        EXPECT_EQ(Cp437ToUnicode(code), character) << int{code};
        if (code != 0) {
            EXPECT_EQ(Cp437FromUnicode(character), code) << int{code};
        }
    }
}

TEST(Cp437, TextBecomesUtf8) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"plain ASCII ~", "plain ASCII ~"},
        {"\xC9\xCD\xBB\r\n\xBA \xBA\r\n\xC8\xCD\xBC", "\u2554\u2550\u2557\r\n\u2551 \u2551\r\n\u255A\u2550\u255D"},
        {"\xDA\xC4\xC2\xBF\xB3\xC3\xC5\xB4\xC0\xC1\xD9",
         "\u250C\u2500\u252C\u2510\u2502\u251C\u253C\u2524\u2514\u2534\u2518"},
        {"\xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE\xFE", "\u2591\u2592\u2593\u2588\u2584\u2580\u258C\u2590\u25A0"},
        {"\x80\x82\x84\x8A\x94\x81\xA4\xA5\xE1", "\u00C7\u00E9\u00E4\u00E8\u00F6\u00FC\u00F1\u00D1\u00DF"},
        {"\xE3\xF1\xF8\xFB\xFD", "\u03C0\u00B1\u00B0\u221A\u00B2"},
        // Tab and the line ends stay what they are in a text file; other controls are glyphs.
        {"a\tb\r\nc\n", "a\tb\r\nc\n"},
        {std::string("\x01\x1A\x7F\x00", 4), "\u263A\u2192\u2302 "},
    };
    for (const auto& [bytes, utf8] : cases) EXPECT_EQ(Cp437TextToUtf8(bytes), utf8) << bytes;
}

TEST(Cp437, EveryTextCharacterGoesThereAndBack) {
    std::string bytes = "\t\n\r";
    for (int code = ' '; code < 256; ++code) {
        if (code != 0x7F) bytes.push_back(static_cast<char>(code));
    }
    EXPECT_EQ(Cp437TextFromUtf8(Cp437TextToUtf8(bytes)), bytes);
}

TEST(Cp437, TextThatCodePage437CannotHoldIsRefused) {
    const std::vector<std::string> cases = {
        "\u20AC",         // the euro sign came after the code page
        "ok \U0001F600",  // beyond the basic plane
        "\u263A",         // the glyph of code 1, a control in a text file
        "\u2302",         // the glyph of code 127
        "\xFF",           // no UTF-8
        "\xE2\x94",       // cut short
        "\xC3\x28",       // a lead byte without its continuation
    };
    for (const std::string& text : cases) EXPECT_THROW(Cp437TextFromUtf8(text), std::invalid_argument) << text;
}

TEST(Cp437, RefusalNamesTheCharacter) {
    try {
        Cp437TextFromUtf8("price: 5 \u20AC");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("\u20AC"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace zavro
