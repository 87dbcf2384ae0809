// A title card lit in three colours, then on a cleared screen a typewriter line, a sine
// scroller of the same text and two captions that blink through their own DAC entries.

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "scenes/Highlights.h"
#include "scenes/SceneState.h"
#include "scenes/Scenes.h"
#include "scenes/SineTable.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"
#include "video/Text.h"

namespace zavro {
namespace {

constexpr std::array<Highlight, 3> kHighlights = {{
    {16, 0, 60, 0, 100},
    {128, 60, 60, 60, 70},
    {144, 63, 63, 63, 100},
}};

constexpr std::string_view kScrollText = " HeLl0 wErLd!  QuIcK-bAsIc 4.5 RuLeZ!        ";
constexpr int kTextLength = static_cast<int>(kScrollText.size());
constexpr std::string_view kUpperCaption = "v    SiNe Lo0kUp TaBlEs    v";
constexpr std::string_view kLowerCaption = "^    ChEaP iMiTaTiOn    ^";
constexpr int kUpperCaptionRow = 13;
constexpr int kLowerCaptionRow = 9;

// The glyph images are colour 1; 2..63 make a green ramp for the typewriter.
constexpr int kGlyphGreen = 60;
constexpr int kLastRampEntry = 63;
constexpr int kRedCaptionColour = 64;
constexpr int kBlueCaptionColour = 65;

constexpr int kFrames = 350;
constexpr int kTypewriterBottom = 30;
constexpr int kBandTop = 115;
constexpr int kBandBottom = 190;
constexpr int kTypedColour = 30;
constexpr int kFlashBrightest = 63;
constexpr int kFlashDimmest = 10;
constexpr int kSlots = 37;
constexpr int kWaveBase = 150;
constexpr int kLastWavePhase = 37;
constexpr int kGlyphWidth = 8;

constexpr int kRedStart = 40;
constexpr int kRedPeriod = 6;
constexpr int kBlueStart = 100;
constexpr int kBluePeriod = 5;
constexpr int kBlinkLevel = 60;

// Centred on the 40-column row; an odd length puts the half column on the even side.
int CaptionColumn(std::string_view caption) {
    return static_cast<int>(std::nearbyint(20.0 - static_cast<double>(caption.size()) / 2.0));
}

void PrintCaption(std::string_view caption, int row, int colour) {
    SetTextColor(colour);
    LocateCursor(row, CaptionColumn(caption));
    PrintLine(caption);
}

void WriteGreenRamp() {
    SetDacWriteIndex(1);
    WriteDacComponent(0);
    WriteDacComponent(kGlyphGreen);
    WriteDacComponent(0);
    for (int level = 2; level <= kLastRampEntry; ++level) {
        WriteDacComponent(0);
        WriteDacComponent(level);
        WriteDacComponent(0);
    }
}

struct ScrollerState {
    std::int16_t typed = 0;       // t: the character being typed, 1-based
    std::int16_t shift = 0;       // s: the fine shift, 8 down to 1
    std::int16_t offset = 0;      // o: how many characters the text has moved on
    std::int16_t phase = 0;       // w: where the wave starts in SineTable
    std::int16_t redOn = 0, redOff = 0;
    std::int16_t blueOn = 0, blueOff = 0;
};

// Types the next character: the text so far in the typed colour, then the new character
// printed over and over in place, from bright to dim.
void TypeNext(ScrollerState& state) {
    if (state.typed == kTextLength) {
        FillBox(0, 0, kScreenWidth - 1, kTypewriterBottom, 0);
        state.typed = 0;
    }
    ++state.typed;
    const auto typedBefore = static_cast<std::size_t>(state.typed - 1);
    LocateCursor(1, 1);
    SetTextColor(kTypedColour);
    PrintText(kScrollText.substr(0, typedBefore));
    const int column = CursorColumn();
    for (int colour = kFlashBrightest; colour >= kFlashDimmest; --colour) {
        SetTextColor(colour);
        PrintText(kScrollText.substr(typedBefore, 1));
        LocateColumn(column);
    }
}

void AdvanceScroll(ScrollerState& state) {
    --state.shift;
    if (state.shift < 1) {
        state.shift = kGlyphWidth;
        ++state.offset;
    }
    if (state.offset > kTextLength) state.offset = 0;
}

// Each slot shows one character of the text riding on the wave. Xor onto the cleared band
// shows every glyph as it was captured, since the slots never overlap.
void DrawScroller(ScrollerState& state) {
    const auto& sheet = TheScenes().GlyphSheet;
    for (int slot = 1; slot <= kSlots; ++slot) {
        int character = slot + state.offset;
        if (character > kTextLength) character -= kTextLength;
        const int top = SineTable[static_cast<std::size_t>(7 * state.phase / 2 + slot)] + kWaveBase;
        const auto code = static_cast<std::uint8_t>(kScrollText[static_cast<std::size_t>(character - 1)]);
        const std::span<const std::int16_t> glyph(sheet.data() + kGlyphSlotWords * code, sheet.end());
        PutBlock(kGlyphWidth * slot + state.shift, top, glyph, PutAction::Xor);
    }
    ++state.phase;
    if (state.phase > kLastWavePhase) state.phase = 0;
}

void BlinkCaptions(ScrollerState& state, int frame) {
    if (frame == kRedStart) state.redOn = kBlinkLevel;
    if (frame == kBlueStart) state.blueOn = kBlinkLevel;
    if (frame % kRedPeriod == 0) std::swap(state.redOn, state.redOff);
    if (frame % kBluePeriod == 0) std::swap(state.blueOn, state.blueOff);
    SetDacWriteIndex(kRedCaptionColour);
    WriteDacComponent(state.redOn);
    WriteDacComponent(0);
    WriteDacComponent(0);
    WriteDacComponent(0);
    WriteDacComponent(0);
    WriteDacComponent(state.blueOn);
}

}  // namespace

void ScrollerScene() {
    SelectGraphicsScreen();
    BlackOutDac();
    LoadScreenImage("ZAVRO.010");
    BringUpAll(kHighlights);
    FadePalette(FadeOutToBlack);
    ClearScreen();

    WriteGreenRamp();
    // Both captions are printed while their entries are black; they appear as they blink.
    PrintCaption(kUpperCaption, kUpperCaptionRow, kRedCaptionColour);
    PrintCaption(kLowerCaption, kLowerCaptionRow, kBlueCaptionColour);

    ScrollerState state;
    for (int frame = 1; frame <= kFrames; ++frame) {
        WaitRetraces(1);
        FillBox(0, kBandTop, kScreenWidth - 1, kBandBottom, 0);
        TypeNext(state);
        AdvanceScroll(state);
        DrawScroller(state);
        BlinkCaptions(state, frame);
    }
    ClearScreen();
}

}  // namespace zavro
