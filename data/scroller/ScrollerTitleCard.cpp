// The scroller's title card, in the three entries the scene lights one after another: a
// green sine wave, the grey lines and shadows, then the title and the letters riding the
// wave in white.

#include <cmath>
#include <numbers>
#include <string_view>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kWaveGreen = 16;
constexpr int kGrey = 128;
constexpr int kWhite = 144;

constexpr int kWaveAxis = 118;
constexpr double kWaveHeight = 24;
constexpr double kWaveLength = 128;

int WaveAt(double x, double phase) {
    const double angle = 2 * std::numbers::pi * x / kWaveLength + phase;
    return kWaveAxis + static_cast<int>(std::lround(kWaveHeight * std::sin(angle)));
}

void DrawTitle() {
    DrawTextCentred(8, "PART FOUR", kGrey);
    constexpr std::string_view kTitle = "SINE SCROLLER";
    constexpr int kScale = 3;
    DrawShadowedText(CentredTextLeft(kTitle, kScale), 22, kTitle, kWhite, kGrey, kScale, 2);
}

// Two waves out of step, and the axis they swing about as a dotted line.
void DrawWaves() {
    for (int x = 0; x < kScreenWidth; x += 4) SetPixel(x, kWaveAxis, kWaveGreen);
    for (int x = 0; x < kScreenWidth; ++x) {
        const int y = WaveAt(x, 0);
        FillBox(x, y - 1, x, y + 1, kWaveGreen);
        if (x % 2 == 0) SetPixel(x, WaveAt(x, std::numbers::pi / 2), kWaveGreen);
    }
}

// Each letter sits on the first wave where its middle falls, as the scroller will carry it.
void DrawRidingLetters() {
    constexpr std::string_view kLetters = "WHEEE!";
    constexpr int kScale = 2;
    constexpr int kSpacing = 40;
    const int first = (kScreenWidth - kSpacing * static_cast<int>(kLetters.size())) / 2 + 12;
    for (std::size_t index = 0; index < kLetters.size(); ++index) {
        const int left = first + kSpacing * static_cast<int>(index);
        const int bottom = WaveAt(left + 8, 0) - 4;
        DrawShadowedText(left, bottom - 16, kLetters.substr(index, 1), kWhite, kGrey, kScale, 1);
    }
}

FileBytes MakePicture() {
    BeginPicture();
    DrawTitle();
    DrawWaves();
    DrawRidingLetters();
    DrawTextCentred(166, "37 letters on a sine table,", kGrey);
    DrawTextCentred(178, "one pixel a frame", kGrey);
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.010", MakePicture};

}  // namespace
}  // namespace zavro::data
