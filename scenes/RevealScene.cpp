// The first picture appears in two stages by lighting four palette entries, a colour and
// its half-bright shade each time, then the whole palette fades to black.

#include <array>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Machine.h"
#include "video/Palette.h"

namespace zavro {
namespace {

struct Target {
    int entry, red, green, blue;
};

constexpr std::array<Target, 4> kTargets = {{{252, 63, 63, 0}, {144, 32, 32, 0}, {224, 63, 0, 0}, {128, 32, 0, 0}}};
// Within a stage the entries rise together, each step writing them in this order.
constexpr std::array<int, 2> kYellowStage = {252, 144};
constexpr std::array<int, 2> kRedStage = {224, 128};
constexpr int kPause = 255;
constexpr int kFinalWait = 70;

void StoreTargets() {
    for (const Target& target : kTargets) {
        const auto entry = static_cast<std::size_t>(target.entry);
        TheMachine().ShadowRed[entry] = static_cast<std::int16_t>(target.red);
        TheMachine().ShadowGreen[entry] = static_cast<std::int16_t>(target.green);
        TheMachine().ShadowBlue[entry] = static_cast<std::int16_t>(target.blue);
    }
}

}  // namespace

void RevealScene() {
    SelectGraphicsScreen();
    ClearScreen();
    BlackOutDac();
    ClearShadowPalette();
    LoadScreenImage("ZAVRO.005");
    StoreTargets();

    FadeInEntries(kYellowStage);
    WaitRetraces(kPause);
    FadeInEntries(kRedStage);
    WaitRetraces(kPause);
    FadePalette(FadeOutToBlack);
    WaitRetraces(kFinalWait);
}

}  // namespace zavro
