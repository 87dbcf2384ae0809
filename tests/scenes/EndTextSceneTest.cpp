/*
 * Tests the end-text scene: a picture lit in four colours, then the 80-column text screen with the
 * closing lines in colours 2 and 4, shown for one frame in full colour and then faded in from
 * black to the default palette. RowCells reads the machine's text memory after the run has
 * finished, two bytes per cell, a character followed by its colour. The frame constants name the
 * retraces that mark those steps and the total length of the scene.
 */
#include <map>
#include <string>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;

// Frames of the scene: the picture fully lit at 1359, the text drawn in the default palette
// at 1424, the fade in's first (black) step at 1425.
constexpr std::int64_t kPictureLit = 1359;
constexpr std::int64_t kTextInFullColour = 1424;
constexpr std::int64_t kFadeInFirstStep = 1425;
constexpr std::int64_t kSceneRetraces = 1488;

struct Cells {
    std::string text;
    int color;
};

// The cells of a row of the 80-column screen from `column` on, `count` of them.
Cells RowCells(int row, int column, int count) {
    // The colour stays -1 when every cell read is blank; otherwise it is the colour of the last
    // non-blank cell.
    Cells cells{"", -1};
    for (int c = column; c < column + count; ++c) {
        // Example: row 5, column 17 is cell 4 * 80 + 16 = 336, at byte 672.
        const auto offset = static_cast<std::size_t>(((row - 1) * 80 + c - 1) * 2);
        cells.text += static_cast<char>(TheMachine().TextMemory[offset]);
        if (TheMachine().TextMemory[offset] != ' ') cells.color = TheMachine().TextMemory[offset + 1];
    }
    return cells;
}

class EndTextSceneTest : public testing::SceneTest {
protected:
    EndTextSceneTest() {
        files.CopyGeneratedFile("ZAVRO.018");
    }

    void RunScene(const std::vector<std::int64_t>& wanted = {}) { RunLogged(EndTextScene, wanted); }
};

TEST_F(EndTextSceneTest, PictureShowsOnlyItsFourColours) {
    RunScene({kPictureLit});
    EXPECT_EQ(log->At(kPictureLit).screen, Screen::Graphics);
    // Every entry other than these four must stay black while the picture is lit.
    const std::map<int, Rgb> lit = {{16, {0, 60, 0}}, {146, {60, 60, 60}}, {219, {63, 63, 63}}, {128, {63, 0, 0}}};
    for (int entry = 0; entry < 256; ++entry) {
        const Rgb expected = lit.count(entry) != 0 ? lit.at(entry) : Rgb{0, 0, 0};
        EXPECT_EQ(log->DacEntry(kPictureLit, entry), expected) << entry;
    }
}

TEST_F(EndTextSceneTest, ClosingTextStandsOnThe80ColumnScreenInItsColours) {
    RunScene({});
    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
    EXPECT_EQ(CurrentScreen(), Screen::Text80);
    struct Row {
        int row, column;
        std::string text;
        int color;
    };
    const std::vector<Row> rows = {
        {1, 1, "Quick-Basic 4.5:  When you have NO choice of doing a demo REALTIME,", 2},
        {2, 1, "                  'cauz there's no way in HELL you can do full-screen", 2},
        {3, 1, "                  animations with this thing.", 2},
        {5, 17, "Now that you have watched it, go read ZAVRO.NFO", 4},
    };
    for (const Row& row : rows) {
        const Cells cells = RowCells(row.row, row.column, static_cast<int>(row.text.size()));
        EXPECT_EQ(cells.text, row.text) << row.row;
        EXPECT_EQ(cells.color, row.color) << row.row;
        // The rest of each row, up to column 80, must be blank, which takes 81 - end cells.
        const int end = row.column + static_cast<int>(row.text.size());
        EXPECT_EQ(RowCells(row.row, end, 81 - end).text, std::string(static_cast<std::size_t>(81 - end), ' ')) << row.row;
    }
    EXPECT_EQ(RowCells(5, 1, 16).text, std::string(16, ' '));
    for (const int blank : {4, 6, 7}) EXPECT_EQ(RowCells(blank, 1, 80).text, std::string(80, ' ')) << blank;
    // The cursor rests at the start of row 7, below the last written row and the two blank rows
    // after it.
    EXPECT_EQ(TheMachine().TextCursor.row, 7);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
}

TEST_F(EndTextSceneTest, TextFadesInToTheDefaultPaletteAfterOneFrameInFullColour) {
    RunScene({kTextInFullColour, kFadeInFirstStep});
    // At 1424 the text shows in full default colours; at 1425 every entry is black as the fade-in
    // starts, and it ends with DAC and shadow both at the defaults.
    EXPECT_EQ(log->DacEntry(kTextInFullColour, 2), (Rgb{0, 42, 0}));
    EXPECT_EQ(log->DacEntry(kTextInFullColour, 4), (Rgb{42, 0, 0}));
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(log->DacEntry(kFadeInFirstStep, entry), (Rgb{0, 0, 0})) << entry;
    const std::vector<std::pair<int, Rgb>> defaults = {{2, {0, 42, 0}}, {4, {42, 0, 0}}, {7, {42, 42, 42}}, {63, {63, 63, 63}}};
    for (const auto& [entry, rgb] : defaults) {
        EXPECT_EQ(DacEntry(entry), rgb) << entry;
        EXPECT_EQ(ShadowEntry(entry), rgb) << entry;
    }
}

}  // namespace
}  // namespace zavro
