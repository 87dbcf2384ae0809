// A yellow disc in front of a picture opens and closes a wedge-shaped mouth on its right,
// fifteen times; from the sixth time on, one palette entry of the picture blinks red.

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "scenes/SineTable.h"
#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"

namespace zavro {
namespace {

constexpr std::array<Highlight, 3> kHighlights = {{
    {63, 0, 60, 0, 100},
    {112, 60, 60, 60, 70},
    {74, 63, 63, 0, 100},
}};
// Written straight to the DAC every frame and never kept in ShadowPalette.
constexpr int kBlinkEntry = 106;
constexpr int kBlinkRed = 60;
constexpr int kCycles = 15;
constexpr int kFirstBlinkingCycle = 6;

constexpr int kCentreX = 160;
constexpr int kCentreY = 130;
constexpr int kRadius = 20;
constexpr int kFigureColour = 74;
constexpr int kEraseColour = 56;
constexpr int kWidestHalfAngle = 40;
constexpr int kNarrowestHalfAngle = 5;
constexpr int kSettle = 10;

// The highlights and the blink entry stay black: they come up by themselves later.
constexpr std::array<int, 4> kReservedEntries = {63, 112, 74, kBlinkEntry};

struct Blink {
    std::int16_t redOn = 0;
    std::int16_t redOff = 0;
};

// One frame of the figure with the mouth `halfAngle` degrees either side of the right.
// Both arc angles are negative, so the outline is closed by the two radius lines of the
// wedge and the fill stays inside the body.
void DrawFrame(std::int16_t halfAngle, Blink& blink) {
    WaitRetraces(1);
    FillBox(kCentreX - kRadius, kCentreY - kRadius, kCentreX + kRadius, kCentreY + kRadius, kEraseColour);
    const std::int16_t start = static_cast<std::int16_t>(-halfAngle);
    const std::int16_t end = static_cast<std::int16_t>(halfAngle - 360);
    DrawCircle(kCentreX, kCentreY, static_cast<float>(kRadius), kFigureColour, AngleToRadians(start),
               AngleToRadians(end));
    FloodFill(kCentreX - 1, kCentreY - 1, kFigureColour, kFigureColour);
    if (halfAngle % 5 == 0) std::swap(blink.redOn, blink.redOff);
    SetDacWriteIndex(kBlinkEntry);
    WriteDacComponent(blink.redOn);
    WriteDacComponent(0);
    WriteDacComponent(0);
}

}  // namespace

void ChomperScene() {
    SelectGraphicsScreen();
    BlackOutDac();
    LoadScreenImage("ZAVRO.008");
    LoadPaletteToShadow("ZAVRO.009");
    FadeInAllBut(kReservedEntries);
    WaitRetraces(kSettle);
    BringUpAll(kHighlights);

    Blink blink;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        for (std::int16_t a = kWidestHalfAngle; a >= kNarrowestHalfAngle; a = static_cast<std::int16_t>(a - 2)) {
            DrawFrame(a, blink);
        }
        for (std::int16_t a = kNarrowestHalfAngle; a <= kWidestHalfAngle; a = static_cast<std::int16_t>(a + 2)) {
            DrawFrame(a, blink);
        }
        if (cycle == kFirstBlinkingCycle - 1) blink.redOn = kBlinkRed;
    }

    WaitRetraces(kSettle);
    FadePalette(FadeOutToBlack);
}

}  // namespace zavro
