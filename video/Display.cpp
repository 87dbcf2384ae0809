#include "video/Display.h"

#include <algorithm>

#include "video/Dac.h"
#include "video/HostBinding.h"
#include "video/RuntimeError.h"

namespace zavro {

std::array<std::uint8_t, kVideoMemorySize> VideoMemory{};
std::array<std::uint8_t, kTextMemorySize> TextMemory{};
TextCursorPosition TextCursor{};

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr int kDefaultTextColor = 7;
constexpr int kDefaultGraphicsColor = 15;

Screen currentScreen = Screen::Text80;
Screen startupScreen = Screen::Text80;
int textColor = kDefaultTextColor;
std::uint64_t displayChanges = 0;
std::uint64_t videoMemoryChanges = 0;

void BlankTextMemory() {
    for (std::size_t cell = 0; cell < TextMemory.size(); cell += 2) {
        TextMemory[cell] = kBlank;
        TextMemory[cell + 1] = kDefaultTextColor;
    }
}

}  // namespace

Screen CurrentScreen() { return currentScreen; }
Screen StartupScreen() { return startupScreen; }
int TextWidth() { return ScreenColumns(currentScreen); }
int CurrentTextColor() { return textColor; }
void StoreTextColor(int color) {
    textColor = color;
    NoteDisplayChange();
}

void SwitchScreen(Screen screen) {
    currentScreen = screen;
    if (screen == Screen::Graphics) {
        VideoMemory.fill(0);
        textColor = kDefaultGraphicsColor;
    } else {
        BlankTextMemory();
        textColor = kDefaultTextColor;
    }
    LoadDefaultPalette(screen);
    TextCursor = {};
    NoteVideoMemoryChange();
    NoteTextMemoryChange();
}

void SelectGraphicsScreen() {
    if (currentScreen != Screen::Graphics) SwitchScreen(Screen::Graphics);
}

void SelectTextScreen() {
    if (currentScreen == Screen::Graphics) SwitchScreen(Screen::Text40);
}

void SetTextWidth(int columns) {
    // The show only ever asks for 80 columns; other widths are not modes it can show.
    if (columns != 80) FatalRuntimeError(kIllegalFunctionCall);
    if (currentScreen != Screen::Text80) SwitchScreen(Screen::Text80);
}

void ClearScreen() {
    if (currentScreen == Screen::Graphics) {
        std::fill_n(VideoMemory.begin(), kVisibleBytes, std::uint8_t{0});
        NoteVideoMemoryChange();
    } else {
        BlankTextMemory();
        NoteTextMemoryChange();
    }
    TextCursor = {};
}

void RequireGraphicsScreen() {
    if (currentScreen != Screen::Graphics) FatalRuntimeError(kIllegalFunctionCall);
}

void NoteDisplayChange() { ++displayChanges; }

void NoteVideoMemoryChange() {
    ++videoMemoryChanges;
    ++displayChanges;
    ActiveHost().Progress();
}

void NoteTextMemoryChange() {
    ++displayChanges;
    ActiveHost().Progress();
}

std::uint64_t DisplayChangeCount() { return displayChanges; }
std::uint64_t VideoMemoryChangeCount() { return videoMemoryChanges; }

void ResetDisplay() {
    currentScreen = Screen::Text80;
    startupScreen = Screen::Text80;
    VideoMemory.fill(0);
    BlankTextMemory();
    TextCursor = {};
    textColor = kDefaultTextColor;
    ResetDac();
    LoadDefaultPalette(Screen::Text80);
    ++displayChanges;
    ++videoMemoryChanges;
}

void CaptureFrame(Frame& frame) {
    frame.screen = currentScreen;
    frame.cursorRow = static_cast<std::uint8_t>(TextCursor.row);
    frame.cursorColumn = static_cast<std::uint8_t>(TextCursor.column);
    frame.textColor = static_cast<std::uint8_t>(textColor);
    frame.videoMemory = VideoMemory;
    frame.dac = DacContents();
    if (currentScreen == Screen::Graphics) {
        frame.textCells.fill(0);
    } else {
        frame.textCells = TextMemory;
        if (currentScreen == Screen::Text40) {
            // A 40-column screen uses the first 40 cells of each row.
            for (int row = 0; row < kTextRows; ++row) {
                auto rowStart = frame.textCells.begin() + row * kTextMemoryColumns * 2;
                std::fill(rowStart + 80, rowStart + 160, std::uint8_t{0});
            }
        }
    }
}

}  // namespace zavro
