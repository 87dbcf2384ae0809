#pragma once

// The modelled display: which screen is current, the graphics screen's video memory, the
// text screens' cells, the text cursor and colour, and the screen switches.

#include <array>
#include <cstdint>

#include "host/Frame.h"

namespace zavro {

// Pixel (x, y) of the 320 x 200 screen is byte 320 * y + x; bytes 64000 to 65535 exist,
// keep what is written there and are never shown.
extern std::array<std::uint8_t, kVideoMemorySize> VideoMemory;

// The text screens' memory: 25 rows of 80 cells, character code then colour.
extern std::array<std::uint8_t, kTextMemorySize> TextMemory;

// Row 1..25 and column 1..width + 1; column width + 1 means a wrap is pending.
struct TextCursorPosition {
    int row = 1;
    int column = 1;
};
extern TextCursorPosition TextCursor;

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kVisibleBytes = kScreenWidth * kScreenHeight;

Screen CurrentScreen();
Screen StartupScreen();
int TextWidth();
int CurrentTextColor();
void StoreTextColor(int color);

void SelectGraphicsScreen();
void SelectTextScreen();
void SetTextWidth(int columns);
void ClearScreen();

// Switches to `screen` unconditionally: clears it, loads the default palette, homes the
// cursor and resets the text colour.
void SwitchScreen(Screen screen);

// Refuses (fatally) a drawing service while a text screen is current.
void RequireGraphicsScreen();

// Every change to what the display shows is counted, so key polls know whether anything
// happened between them. Changes to the screen's contents also give the host a chance to
// hand over a frame when a retrace passes during long unpaced drawing; DAC writes do not,
// so a palette written in one go right after a retrace always reaches the screen whole.
void NoteDisplayChange();
void NoteVideoMemoryChange();
void NoteTextMemoryChange();
std::uint64_t DisplayChangeCount();
// Changes to video memory alone; a recorder can reuse work for frames that share it.
std::uint64_t VideoMemoryChangeCount();

// The program's start: the start-up 80-column text screen, blank, default palette.
void ResetDisplay();

// The display as it would be scanned out now.
void CaptureFrame(Frame& frame);

}  // namespace zavro
