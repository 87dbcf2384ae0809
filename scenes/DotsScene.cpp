// Dots of random grey scattered over the empty sky of the picture, then a red line rises.

#include <array>
#include <cmath>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Dac.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"
#include "video/Random.h"

namespace zavro {
namespace {

constexpr Highlight kRedHighlight = {128, 63, 0, 0, 300};

constexpr int kDotCount = 3000;
constexpr int kLeftColumn = 1;
constexpr int kRightColumn = 319;
constexpr int kTopRow = 1;
constexpr int kBottomRow = 169;
constexpr int kGreyLevels = 63;
constexpr int kPauseAfterDots = 100;

// The next random value scaled to first..first + span - 1. In double precision the product
// is exact, so it never rounds up to the next whole number.
int RandomInRange(int first, int span) {
    return static_cast<int>(std::floor(static_cast<double>(NextRandom()) * span)) + first;
}

int FreePixelsInDotArea() {
    int free = 0;
    for (int y = kTopRow; y <= kBottomRow; ++y) {
        for (int x = kLeftColumn; x <= kRightColumn; ++x) {
            if (GetPixel(x, y) == 0) ++free;
        }
    }
    return free;
}

// Entries 1 to 63 become grey levels 1 to 63 in the DAC alone, at once.
void WriteGreyRamp() {
    SetDacWriteIndex(1);
    for (int level = 1; level <= kGreyLevels; ++level) {
        for (int component = 0; component < 3; ++component) WriteDacComponent(level);
    }
}

}  // namespace

void DotsScene() {
    BlackOutDac();
    LoadScreenImage("ZAVRO.013");
    BringUpAll(kStageLights);
    WriteGreyRamp();

    // A picture with fewer free pixels than dots gets all of them and no more: every point
    // of the area comes up within one period of the generator, so the loop always ends.
    int freePixels = FreePixelsInDotArea();
    int dots = 0;
    while (dots < kDotCount && freePixels > 0) {
        const int x = RandomInRange(kLeftColumn, kRightColumn - kLeftColumn + 1);
        const int y = RandomInRange(kTopRow, kBottomRow - kTopRow + 1);
        const int color = RandomInRange(1, kGreyLevels);
        if (GetPixel(x, y) != 0) continue;
        SetPixel(x, y, color);
        ++dots;
        --freePixels;
    }

    WaitRetraces(kPauseAfterDots);
    BringUp(kRedHighlight);
    FadePalette(FadeOutToBlack);
}

}  // namespace zavro
