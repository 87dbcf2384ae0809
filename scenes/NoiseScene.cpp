// Every empty pixel of the screen filled with random grey, column by column, until the
// picture stands in a field of static; then the static vanishes and a red line rises.

#include <array>
#include <cmath>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"
#include "video/Random.h"

namespace zavro {
namespace {

constexpr Highlight kRedHighlight = {128, 63, 0, 0, 300};

constexpr int kGreyLevels = 63;
constexpr int kPauseAfterNoise = 100;

// Entries 1 to 63 become grey levels 1 to 63 in the DAC alone, at once.
void WriteGreyRamp() {
    SetDacWriteIndex(1);
    for (int level = 1; level <= kGreyLevels; ++level) {
        for (int component = 0; component < 3; ++component) WriteDacComponent(level);
    }
}

void BlackOutGreyRamp() {
    SetDacWriteIndex(1);
    for (int component = 0; component < kGreyLevels * 3; ++component) WriteDacComponent(0);
}

}  // namespace

void NoiseScene() {
    BlackOutDac();
    LoadScreenImage("ZAVRO.014");
    BringUpAll(kStageLights);
    WriteGreyRamp();

    // A value is drawn for every pixel, filled or not, so the sequence stays the same
    // whatever the picture holds. The product is exact in double precision.
    for (int x = 0; x < kScreenWidth; ++x) {
        for (int y = 0; y < kScreenHeight; ++y) {
            const int color = static_cast<int>(std::floor(static_cast<double>(NextRandom()) * kGreyLevels)) + 1;
            if (GetPixel(x, y) == 0) SetPixel(x, y, color);
        }
    }

    WaitRetraces(kPauseAfterNoise);
    BlackOutGreyRamp();
    BringUp(kRedHighlight);
    FadePalette(FadeOutToBlack);
}

}  // namespace zavro
