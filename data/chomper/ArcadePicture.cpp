// An arcade cabinet: a marquee with the game's name, a metal bezel and, on the dark screen,
// a maze whose middle corridor holds the chomping disc. The scores come up first (green),
// then their labels (white), then the pellets waiting to the right of the disc (yellow, the
// disc's own colour); "HURRY UP!" is the entry that blinks red late in the scene.

#include <array>
#include <string_view>
#include <utility>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

// Entries with parts of their own in the scene.
constexpr int kScreen = 56;        // the screen's dark, and the colour the disc is erased with
constexpr int kScoreGreen = 63;
constexpr int kPellet = 74;        // the disc's colour
constexpr int kHurryRed = 106;
constexpr int kLabelWhite = 112;

// The rest of the layout.
constexpr int kMazeDark = 33;      // inner line of a maze wall
constexpr int kMazeLight = 36;     // outer line of a maze wall
constexpr int kBezelFirst = 160;   // 160..191: bezel metal, top to bottom
constexpr int kBezelLast = 191;
constexpr int kScrew = 192;
constexpr int kLogoFirst = 193;    // 193..208: the name, top to bottom
constexpr int kLogoLast = 208;
constexpr int kLogoOutline = 209;
constexpr int kMarqueeFirst = 210; // 210..223: the marquee's backlight, top to bottom
constexpr int kMarqueeLast = 223;
constexpr int kBulb = 224;
constexpr int kEdge = 0;

constexpr int kMarqueeBottom = 27;
constexpr int kScreenLeft = 14;
constexpr int kScreenRight = 305;
constexpr int kScreenTop = 34;
constexpr int kScreenBottom = 191;
constexpr int kCorridorTop = 100;
constexpr int kCorridorBottom = 160;
constexpr int kDiscY = 130;

FileBytes MakePalette() {
    PaletteBuilder palette;
    palette.Set(kScreen, {0, 0, 6});
    palette.Set(kMazeDark, {4, 8, 40});
    palette.Set(kMazeLight, {16, 28, 63});
    palette.Set(kScoreGreen, {0, 60, 0});
    palette.Set(kPellet, {63, 63, 0});
    // Shown for the first step of the closing fade only: a dimmer red than the blink.
    palette.Set(kHurryRed, {40, 0, 0});
    palette.Set(kLabelWhite, {60, 60, 60});
    palette.Ramp(kBezelFirst, 175, {30, 28, 36}, {14, 12, 20});
    palette.Ramp(176, kBezelLast, {12, 10, 18}, {24, 22, 30});
    palette.Set(kScrew, {44, 42, 50});
    palette.Ramp(kLogoFirst, kLogoLast, {63, 60, 30}, {63, 20, 4});
    palette.Set(kLogoOutline, {10, 0, 6});
    palette.Ramp(kMarqueeFirst, kMarqueeLast, {30, 4, 26}, {50, 10, 20});
    palette.Set(kBulb, {63, 50, 40});
    return palette.Bytes();
}

void DrawMarquee() {
    FillRowGradient(0, kMarqueeBottom, kMarqueeFirst, kMarqueeLast);
    for (int x = 6; x < kScreenWidth; x += 16) {
        SetPixel(x, 3, kBulb);
        SetPixel(x + 8, kMarqueeBottom - 3, kBulb);
    }
    constexpr std::string_view kName = "CHOMP-O-MATIC";
    constexpr int kScale = 2;
    constexpr int kTop = 6;
    const int left = CentredTextLeft(kName, kScale);
    DrawOutlinedText(left, kTop, kName, kLogoFirst, kLogoOutline, kScale);
    ShadeRows(left, kTop, left + TextPixelWidth(kName, kScale) - 1, kTop + 8 * kScale - 1, kLogoFirst, kLogoLast);
}

void DrawBezel() {
    FillRowGradient(kMarqueeBottom + 1, kScreenHeight - 1, kBezelFirst, kBezelLast);
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{5, 32}, {314, 32}, {5, 194}, {314, 194}}}) {
        FillBox(x - 1, y, x + 1, y, kScrew);
        FillBox(x, y - 1, x, y + 1, kScrew);
    }
    FillBox(kScreenLeft - 1, kScreenTop - 1, kScreenRight + 1, kScreenBottom + 1, kEdge);
    FillBox(kScreenLeft, kScreenTop, kScreenRight, kScreenBottom, kScreen);
}

// A maze wall: an outer line and, two pixels in, an inner line.
void DrawWall(int left, int top, int right, int bottom) {
    for (const auto& [inset, colour] : std::array<std::pair<int, int>, 2>{{{0, kMazeLight}, {2, kMazeDark}}}) {
        DrawFrame(left + inset, top + inset, right - inset, bottom - inset, colour);
    }
}

void DrawMaze() {
    // The corridor of the disc runs the width of the screen, open at both ends.
    DrawWall(kScreenLeft + 4, kCorridorTop - 8, kScreenRight - 4, kCorridorTop);
    DrawWall(kScreenLeft + 4, kCorridorBottom, kScreenRight - 4, kCorridorBottom + 8);
    // Blocks above and below it.
    constexpr std::array<std::array<int, 4>, 4> kUpperBlocks = {
        {{26, 68, 86, 84}, {104, 68, 144, 84}, {176, 68, 216, 84}, {234, 68, 294, 84}}};
    for (const auto& [l, t, r, b] : kUpperBlocks) DrawWall(l, t, r, b);
    DrawWall(26, 172, 104, 184);
    DrawWall(216, 172, 294, 184);
}

void DrawScores() {
    struct Column {
        int centre;
        std::string_view label, value;
    };
    constexpr std::array<Column, 3> kColumns = {
        {{56, "1UP", "004210"}, {160, "HIGH SCORE", "051300"}, {264, "LEVEL", "06"}}};
    for (const Column& column : kColumns) {
        DrawText(column.centre - TextPixelWidth(column.label) / 2, 40, column.label, kLabelWhite);
        DrawText(column.centre - TextPixelWidth(column.value) / 2, 51, column.value, kScoreGreen);
    }
}

// A row of pellets waiting to the right of the disc, and a big one at the end.
void DrawPellets() {
    for (int x = 200; x <= 276; x += 12) FillBox(x - 1, kDiscY - 1, x + 1, kDiscY + 1, kPellet);
    DrawDisc(292, kDiscY, 4.0f, kPellet);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawMarquee();
    DrawBezel();
    DrawMaze();
    DrawScores();
    DrawPellets();
    DrawTextCentred(175, "HURRY UP!", kHurryRed);
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.008", MakePicture};
const RecipeRegistration kPalette{"ZAVRO.009", MakePalette};

}  // namespace
}  // namespace zavro::data
