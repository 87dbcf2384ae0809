// A picture with its own palette: four highlights light up one after another, the rest of
// the palette fades in around them, then the picture is wiped to colour 0 from the top.

#include <algorithm>
#include <array>
#include <cstdint>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"

namespace zavro {
namespace {

constexpr std::array<Highlight, 4> kHighlights = {{
    {252, 0, 50, 0, 100},
    {28, 60, 60, 60, 100},
    {16, 63, 63, 63, 100},
    {224, 48, 0, 0, 100},
}};
constexpr int kHold = 200;
constexpr int kRowPause = 1;
constexpr int kFinalWait = 70;

// The highlights are lit already and keep their full colours while the rest comes up.
constexpr std::array<int, 4> kHighlightEntries = {252, 28, 16, 224};

void WipeRows() {
    for (int y = 0; y < kScreenHeight; ++y) {
        WaitRetraces(kRowPause);
        for (int x = 0; x < kScreenWidth; ++x) WriteVideoByte(kScreenWidth * y + x, 0);
    }
}

}  // namespace

void WipeScene() {
    SelectGraphicsScreen();
    BlackOutDac();
    LoadScreenImage("ZAVRO.006");
    LoadPaletteToShadow("ZAVRO.007");

    BringUpAll(kHighlights);
    FadeInAllBut(kHighlightEntries);
    WaitRetraces(kHold);
    WipeRows();
    WaitRetraces(kFinalWait);
}

}  // namespace zavro
