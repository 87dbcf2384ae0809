// The title menu's lines under a point: read off the shipped picture as drawn, its glyphs
// told by the font, so a menu drawn elsewhere than the hosts look for it fails here.

#include "host/titlemenu/TitleMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/MemoryDataFolder.h"
#include "port/BiosTables.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr std::size_t kPictureHeaderSize = 7;
// The colours the title picture gives a menu line's key, name and detail.
constexpr int kMenuKeyColour = 122;
constexpr int kMenuNameColour = 123;
constexpr int kMenuDetailColour = 124;

struct Picture {
    std::vector<std::uint8_t> file = testing::ReadGeneratedFile(std::string(kTitlePictureFile));
    int At(int x, int y) const { return file[kPictureHeaderSize + static_cast<std::size_t>(y * kWidth + x)]; }
};

// The character whose glyph the pixels of `colour` draw in the 8 x 8 cell at (left, top),
// other colours counting as background; nothing when no digit's glyph matches.
std::optional<char> GlyphIn(const Picture& picture, int left, int top, int colour) {
    for (int code = '0'; code <= '9'; ++code) {
        bool same = true;
        for (int row = 0; row < 8 && same; ++row) {
            for (int bit = 0; bit < 8 && same; ++bit) {
                const bool lit = picture.At(left + bit, top + row) == colour;
                same = lit == ((Font8x8[static_cast<std::size_t>(code * 8 + row)] & (0x80 >> bit)) != 0);
            }
        }
        if (same) return static_cast<char>(code);
    }
    return std::nullopt;
}

// The menu's keys as drawn: each row that shows a key glyph, with that key.
std::map<int, char> KeysDrawnByRow(const Picture& picture) {
    std::map<int, char> keys;
    for (int y = 0; y + 8 <= kHeight; ++y) {
        for (int x = 0; x + 8 <= kWidth; ++x) {
            const std::optional<char> glyph = GlyphIn(picture, x, y, kMenuKeyColour);
            if (!glyph) continue;
            for (int row = 0; row < 8; ++row) keys[y + row] = *glyph;
        }
    }
    return keys;
}

TEST(TitleMenu, EveryPixelOfAMenuLineAsDrawnChoosesTheKeyDrawnOnIt) {
    const Picture picture;
    const TitleMenu menu(true);
    const std::map<int, char> keys = KeysDrawnByRow(picture);
    std::string keysFound;
    for (const auto& [row, key] : keys) {
        if (keysFound.empty() || keysFound.back() != key) keysFound += key;
    }
    ASSERT_EQ(keysFound, "1234560");
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int colour = picture.At(x, y);
            if (colour != kMenuKeyColour && colour != kMenuNameColour && colour != kMenuDetailColour) continue;
            const auto key = keys.find(y);
            // The heading above the lines is drawn in the names' colour and chooses nothing.
            if (key == keys.end()) {
                EXPECT_EQ(menu.KeyAt(x, y), std::nullopt) << x << ", " << y;
                continue;
            }
            EXPECT_EQ(menu.KeyAt(x, y), std::string(1, key->second)) << x << ", " << y;
        }
    }
}

TEST(TitleMenu, TheBandsOfTheLinesMeetAndEndAtThePanel) {
    const TitleMenu menu(true);
    struct Case {
        int x, y;
        std::optional<std::string_view> key;
    };
    // The first line's text begins at row 117, the last's at 177, each 8 rows tall, 10 apart;
    // the panel's border runs along columns 16 and 303.
    const Case cases[] = {
        {100, 115, std::nullopt}, {100, 116, "1"},          {100, 125, "1"},         {100, 126, "2"},
        {100, 185, "0"},          {100, 186, std::nullopt}, {16, 120, std::nullopt}, {17, 120, "1"},
        {302, 120, "1"},          {303, 120, std::nullopt}, {-5, 120, std::nullopt}, {100, -1, std::nullopt},
        {100, 250, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(menu.KeyAt(c.x, c.y), c.key) << c.x << ", " << c.y;
}

TEST(TitleMenu, OnlyTheShippedPictureHasItsLinesKnown) {
    const std::vector<std::uint8_t> shipped = testing::ReadGeneratedFile(std::string(kTitlePictureFile));
    std::vector<std::uint8_t> touched = shipped;
    touched[touched.size() / 2] ^= 1;
    std::vector<std::uint8_t> longer = shipped;
    longer.push_back(0);
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> picture;
        bool known;
    };
    const Case cases[] = {
        {"shipped", shipped, true},       {"one pixel changed", touched, false},
        {"a byte longer", longer, false}, {"empty", std::vector<std::uint8_t>{}, false},
        {"missing", std::nullopt, false},
    };
    for (const Case& c : cases) {
        MemoryDataFolder data;
        if (c.picture) data.Write("zavro.001", *c.picture);
        const TitleMenu menu = TitleMenu::Of(data);
        EXPECT_EQ(menu.LinesKnown(), c.known) << c.what;
        EXPECT_EQ(menu.KeyAt(100, 120).has_value(), c.known) << c.what;
        if (c.picture) {
            EXPECT_EQ(IsShippedTitlePicture(*c.picture), c.known) << c.what;
        }
    }
}

}  // namespace
}  // namespace zavro
