// The closing picture, four colours at a time, and then the closing text on the 80-column
// screen, where it stays when the program has ended.

#include <array>
#include <string_view>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Palette.h"
#include "video/Text.h"

namespace zavro {
namespace {

constexpr std::array<Highlight, 4> kHighlights = {{
    {16, 0, 60, 0, 100},
    {146, 60, 60, 60, 100},
    {219, 63, 63, 63, 100},
    {128, 63, 0, 0, 800},
}};

constexpr std::array<std::string_view, 4> kClosingLines = {
    "Quick-Basic 4.5:  When you have NO choice of doing a demo REALTIME,",
    "                  'cauz there's no way in HELL you can do full-screen",
    "                  animations with this thing.",
    "",
};
constexpr std::string_view kMessage = "Now that you have watched it, go read ZAVRO.NFO";
constexpr int kMessageRow = 5;
constexpr int kCentreColumn = 40;

constexpr int kLinesColor = 2;
constexpr int kMessageColor = 4;
constexpr int kRestingColor = 7;

}  // namespace

void EndTextScene() {
    SelectGraphicsScreen();
    BlackOutDac();
    LoadScreenImage("ZAVRO.018");
    BringUpAll(kHighlights);
    ReadPalette();
    FadePalette(FadeOutToBlack);

    // The 40-column screen's default palette is the one the text fades in to; the 80-column
    // switch loads it into the DAC again, so the text is drawn in full colour until the
    // fade's first step blacks it out.
    SelectTextScreen();
    ReadPalette();
    BlackOutDac();
    SetTextWidth(80);
    ClearScreen();

    SetTextColor(kLinesColor);
    for (const std::string_view line : kClosingLines) PrintLine(line);
    LocateCursor(kMessageRow, kCentreColumn - static_cast<int>(kMessage.size()) / 2);
    SetTextColor(kMessageColor);
    PrintLine(kMessage);
    SetTextColor(kRestingColor);
    PrintLine("");

    FadePalette(FadeInFromBlack);
}

}  // namespace zavro
