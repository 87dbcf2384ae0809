// The last picture comes up in a fixed order; then the show pretends to crash back to the
// system prompt, silences the music for a moment and takes it back.

#include <array>
#include <cstdint>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "sound/Music.h"
#include "sound/SoundKit.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Keyboard.h"
#include "video/Palette.h"
#include "video/Text.h"

namespace zavro {
namespace {

constexpr std::array<Highlight, 3> kHighlights = {{
    {160, 0, 60, 0, 100},
    {212, 0, 0, 60, 100},
    {231, 0, 0, 63, 100},
}};
// The entries that rise together to the colours of the palette file.
constexpr std::array<int, 3> kFileColourEntries = {7, 8, 15};
constexpr int kPictureHold = 200;

constexpr int kTextColor = 7;
constexpr int kPromptPause = 300;
constexpr int kClosingPause = 100;
constexpr std::uint8_t kSilent = 0;
constexpr std::uint8_t kFullVolume = 63;

void DiscardPendingKeys() {
    while (!ReadKey().empty()) {
    }
}

}  // namespace

void FakeCrashScene() {
    SelectGraphicsScreen();
    BlackOutDac();
    LoadScreenImage("ZAVRO.016");
    LoadPaletteToShadow("ZAVRO.017");
    BringUpAll(kHighlights);
    FadeInEntries(kFileColourEntries);
    WaitRetraces(kPictureHold);

    // The drop to the text screen passes through the 40-column screen, whose default palette
    // is what the white flash settles back to.
    SelectTextScreen();
    ReadPalette();
    SetTextWidth(80);
    LocateCursor(1, 1);
    SetTextColor(kTextColor);
    PrintLine("Abnormal program termination");
    FadePalette(FadeInFromWhite);
    if (MusicOn()) SndSetMusicVolume(kSilent);

    PrintLine("");
    PrintLine("C:\\dEmO\\zAvRo>");
    WaitRetraces(kPromptPause);
    DiscardPendingKeys();
    if (MusicOn()) SndSetMusicVolume(kFullVolume);

    PrintLine("");
    PrintLine("NoT qUiTe FiNiShEd !!!");
    WaitRetraces(kClosingPause);
    FadePalette(FadeOutToBlack);
}

}  // namespace zavro
