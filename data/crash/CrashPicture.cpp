// The picture before the fake crash: a computer at night, busy loading the finale. Its
// screen comes up first (green text 160, blue 212, the screen's glow 231), then the grey
// machine around it (7, 8, 15) rises to the palette file's colours. Nothing else is used,
// since every other index stays black in this scene.

#include <algorithm>
#include <array>
#include <cmath>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kText = 160;
constexpr int kScreen = 212;
constexpr int kGlow = 231;
constexpr int kCasing = 7;
constexpr int kShade = 8;
constexpr int kLight = 15;

constexpr int kCasingLeft = 70, kCasingRight = 249, kCasingTop = 12, kCasingBottom = 140;
constexpr int kDeskTop = 160;

// A raised box: light edges on the top and left, shaded ones on the bottom and right.
void DrawBevelledBox(int left, int top, int right, int bottom) {
    FillBox(left, top, right, bottom, kCasing);
    FillBox(left, top, right, top, kLight);
    FillBox(left, top, left, bottom, kLight);
    FillBox(left + 1, bottom, right, bottom, kShade);
    FillBox(right, top + 1, right, bottom, kShade);
}

// The screen's light on the wall and the desk, fading with distance: an ordered dither
// whose density follows the brightness, since the scene has only one glow colour.
double GlowBrightness(int x, int y) {
    if (y > kDeskTop) {
        const double across = 1.0 - std::abs(x - 160) / 150.0;
        const double down = 1.0 - (y - kDeskTop) / 48.0;
        return 0.7 * std::max(0.0, across) * std::max(0.0, down);
    }
    const int dx = std::max({kCasingLeft - x, x - kCasingRight, 0});
    const int dy = std::max({kCasingTop - y, y - kCasingBottom, 0});
    return 0.6 * std::max(0.0, 1.0 - std::hypot(dx, dy) / 20.0);
}

void DrawGlow() {
    constexpr std::array<int, 16> kBayer = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const double threshold = (kBayer[static_cast<std::size_t>((y % 4) * 4 + x % 4)] + 0.5) / 16.0;
            if (GetPixel(x, y) == 0 && GlowBrightness(x, y) > threshold) SetPixel(x, y, kGlow);
        }
    }
}

void DrawMonitor() {
    DrawBevelledBox(kCasingLeft, kCasingTop, kCasingRight, kCasingBottom);
    FillBox(82, 22, 237, 118, kShade);
    FillBox(86, 26, 233, 114, kScreen);
    DrawBevelledBox(140, 141, 179, 150);
    DrawBevelledBox(110, 151, 209, 156);
    // The power light and the brand plate under the screen.
    FillBox(228, 126, 232, 128, kText);
    DrawText(90, 124, "ZAVRO 386", kShade);
}

void DrawScreenText() {
    DrawText(92, 32, "C:\\DEMO>ZAVRO", kText);
    DrawText(92, 48, "Loading finale", kText);
    constexpr int kBarLeft = 92, kBarRight = 227, kBarTop = 66, kBarBottom = 77;
    DrawFrame(kBarLeft, kBarTop, kBarRight, kBarBottom, kText);
    FillBox(kBarLeft + 2, kBarTop + 2, kBarRight - 4, kBarBottom - 2, kText);
    DrawText(92, 88, "99% ...", kText);
    DrawText(92, 100, "almost there", kText);
}

void DrawDesk() {
    FillBox(0, kDeskTop, kScreenWidth - 1, kDeskTop, kShade);
    DrawBevelledBox(66, 170, 253, 192);
    for (int row = 0; row < 3; ++row) {
        for (int key = 0; key < 15; ++key) {
            const int x = 72 + key * 12 + (row % 2) * 4;
            FillBox(x, 173 + row * 6, x + 8, 176 + row * 6, kShade);
        }
    }
}

FileBytes MakePicture() {
    BeginPicture();
    DrawMonitor();
    DrawScreenText();
    DrawDesk();
    DrawGlow();
    return TakePicture();
}

FileBytes MakePalette() {
    PaletteBuilder palette;
    palette.Set(kCasing, {40, 40, 37});
    palette.Set(kShade, {18, 18, 20});
    palette.Set(kLight, {60, 60, 56});
    // The scene lights these itself; the file holds the same colours.
    palette.Set(kText, {0, 60, 0});
    palette.Set(kScreen, {0, 0, 60});
    palette.Set(kGlow, {0, 0, 63});
    return palette.Bytes();
}

const RecipeRegistration kPicture{"ZAVRO.016", MakePicture};
const RecipeRegistration kPalette{"ZAVRO.017", MakePalette};

}  // namespace
}  // namespace zavro::data
