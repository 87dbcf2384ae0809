// The first picture appears in two stages by lighting four palette entries, a colour and
// its half-bright shade each time, then the whole palette fades to black.

#include <algorithm>
#include <array>

#include "scenes/Scenes.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Palette.h"

namespace zavro {
namespace {

struct Target {
    int entry, red, green, blue;
};

constexpr std::array<Target, 2> kYellowStage = {{{252, 63, 63, 0}, {144, 32, 32, 0}}};
constexpr std::array<Target, 2> kRedStage = {{{224, 63, 0, 0}, {128, 32, 0, 0}}};
constexpr int kPause = 255;
constexpr int kFinalWait = 70;

void StoreTargets(const std::array<Target, 2>& stage) {
    for (const Target& target : stage) {
        const auto entry = static_cast<std::size_t>(target.entry);
        ShadowRed[entry] = static_cast<std::int16_t>(target.red);
        ShadowGreen[entry] = static_cast<std::int16_t>(target.green);
        ShadowBlue[entry] = static_cast<std::int16_t>(target.blue);
    }
}

// Both entries of a stage rise together from black, one level a retrace.
void FadeInStage(const std::array<Target, 2>& stage) {
    for (int level = 63; level >= 0; --level) {
        WaitRetrace();
        for (const Target& target : stage) {
            SetDacWriteIndex(target.entry);
            WriteDacComponent(std::max(0, target.red - level));
            WriteDacComponent(std::max(0, target.green - level));
            WriteDacComponent(std::max(0, target.blue - level));
        }
    }
}

}  // namespace

void RevealScene() {
    SelectGraphicsScreen();
    ClearScreen();
    BlackOutDac();
    ClearShadowPalette();
    LoadScreenImage("ZAVRO.005");
    StoreTargets(kYellowStage);
    StoreTargets(kRedStage);

    FadeInStage(kYellowStage);
    WaitRetraces(kPause);
    FadeInStage(kRedStage);
    WaitRetraces(kPause);
    FadePalette(FadeOutToBlack);
    WaitRetraces(kFinalWait);
}

}  // namespace zavro
