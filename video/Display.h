#pragma once

// The modelled display: which screen is current, the graphics screen's video memory, the
// text screens' cells, the text cursor and colour, and the screen switches.

#include <array>
#include <cstdint>

#include "port/Frame.h"

namespace zavro {

// The machine's display state (see Machine): VideoMemory holds pixel (x, y) of the
// 320 x 200 screen at byte 320 * y + x; bytes 64000 to 65535 exist, keep what is written
// there and are never shown. TextMemory holds the text screens' 25 rows of 80 cells,
// character code then colour.

// Row 1..25 and column 1..width + 1; column width + 1 means a wrap is pending.
struct TextCursorPosition {
    int row = 1;
    int column = 1;
};

inline constexpr int kDefaultTextColor = 7;

// Which screen is current, the text colour, and the count of changes a host can watch.
struct DisplayMode {
    Screen screen = Screen::Text80;
    Screen startupScreen = Screen::Text80;
    int textColor = kDefaultTextColor;
    std::uint64_t changes = 0;
    std::uint64_t videoMemoryChanges = 0;
};

// Text memory as a screen switch leaves it: blanks in the default colour.
std::array<std::uint8_t, kTextMemorySize> BlankTextMemory();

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

}  // namespace zavro
