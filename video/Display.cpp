/*
 * Keeps the screen mode in TheMachine().display and changes it, resetting what a mode change
 * resets. SwitchScreen blanks the new mode's memory, resets the text colour, loads the mode's
 * default palette and moves the text cursor home. The Select calls and SetTextWidth switch only
 * when the mode really changes, so calling them again leaves the screen as it is. The Note calls
 * keep count: every display change raises changes, a video-memory change also raises its own
 * counter, and both memory changes call host.Progress.
 */
#include "video/Display.h"

#include <algorithm>

#include "video/Machine.h"

namespace zavro {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr int kDefaultGraphicsColor = 15;

}  // namespace

std::array<std::uint8_t, kTextMemorySize> BlankTextMemory() {
    std::array<std::uint8_t, kTextMemorySize> cells{};
    // Each text cell is two bytes, the character and then its colour, so a blank screen is spaces
    // in the default text colour.
    for (std::size_t cell = 0; cell < cells.size(); cell += 2) {
        cells[cell] = kBlank;
        cells[cell + 1] = kDefaultTextColor;
    }
    return cells;
}

Screen CurrentScreen() { return TheMachine().display.screen; }
Screen StartupScreen() { return TheMachine().display.startupScreen; }
int TextWidth() { return ScreenColumns(CurrentScreen()); }
int CurrentTextColor() { return TheMachine().display.textColor; }
void StoreTextColor(int color) {
    TheMachine().display.textColor = color;
    NoteDisplayChange();
}

void SwitchScreen(Screen screen) {
    Machine& machine = TheMachine();
    machine.display.screen = screen;
    if (screen == Screen::Graphics) {
        machine.VideoMemory.fill(0);
        machine.display.textColor = kDefaultGraphicsColor;
    } else {
        machine.TextMemory = BlankTextMemory();
        machine.display.textColor = kDefaultTextColor;
    }
    LoadDefaultPalette(screen);
    machine.TextCursor = {};
    // Both memories are reported whichever mode was chosen.
    NoteVideoMemoryChange();
    NoteTextMemoryChange();
}

void SelectGraphicsScreen() {
    if (CurrentScreen() != Screen::Graphics) SwitchScreen(Screen::Graphics);
}

void SelectTextScreen() {
    // Leaving graphics always goes to Text40, and a text screen of either width is kept as it is.
    if (CurrentScreen() == Screen::Graphics) SwitchScreen(Screen::Text40);
}

void SetTextWidth(int columns) {
    // The show only ever asks for 80 columns; other widths are not modes it can show.
    if (columns != 80) FatalRuntimeError(kIllegalFunctionCall);
    // The screen switches only from Graphics or Text40, so an 80-column screen is not cleared.
    if (CurrentScreen() != Screen::Text80) SwitchScreen(Screen::Text80);
}

void ClearScreen() {
    Machine& machine = TheMachine();
    if (machine.display.screen == Screen::Graphics) {
        // Only the visible bytes are cleared, while SwitchScreen clears the whole of video memory.
        // The palette and text colour are left unchanged.
        std::fill_n(machine.VideoMemory.begin(), kVisibleBytes, std::uint8_t{0});
        NoteVideoMemoryChange();
    } else {
        machine.TextMemory = BlankTextMemory();
        NoteTextMemoryChange();
    }
    machine.TextCursor = {};
}

void RequireGraphicsScreen() {
    if (CurrentScreen() != Screen::Graphics) FatalRuntimeError(kIllegalFunctionCall);
}

void NoteDisplayChange() { ++TheMachine().display.changes; }

void NoteVideoMemoryChange() {
    Machine& machine = TheMachine();
    ++machine.display.videoMemoryChanges;
    ++machine.display.changes;
    machine.host.Progress();
}

void NoteTextMemoryChange() {
    Machine& machine = TheMachine();
    ++machine.display.changes;
    machine.host.Progress();
}

}  // namespace zavro
