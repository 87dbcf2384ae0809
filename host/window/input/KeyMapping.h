#pragma once

// How the window's keys become what the show's ReadKey returns: a character key as its
// one-character code page 437 text, a key without a character (cursor and function keys) as
// code 0 followed by its PC scan code. Key codes and modifier bits are the window system's
// (SDL's), passed as plain integers so that this header stays free of it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zavro {

// A key press as the window reports it: the key, its modifier state, and whether it is the
// keyboard's auto-repeat.
struct KeyPress {
    std::int32_t keycode = 0;
    std::uint16_t modifiers = 0;
    bool repeat = false;
};

// What a press means to the window itself rather than to the show: None leaves it to the
// show; Ignore is the window's own key held down, which must not repeat its command.
enum class WindowCommand { None, Ignore, ToggleFullscreen, TogglePause, ToggleMute, Screenshot, ToggleRecording, Quit };

// Alt+Enter and F11 toggle fullscreen; Pause and P pause, M mutes, as in video players; F12
// takes a screenshot, as in many games; F9 starts and stops a video recording, as in the
// common game recorders (F10 is the menu key of many desktop programs); Ctrl+C ends the
// program, as it does in a terminal. The window keeps these keys: the show never sees them.
WindowCommand WindowCommandFor(const KeyPress& press);

// Whether the window system also sends the press as typed text, which then belongs to the
// same key: a character key without Ctrl, Alt or the logo key.
bool PressTypesText(const KeyPress& press);

// The key for the show from a press, for the keys that type no text: Enter, Esc, Backspace,
// Tab, Ctrl+letter and the keys without a character. Printable keys give nothing here: they
// arrive as typed text, which honours the keyboard layout and shift.
std::optional<std::string> ShowKeyForPress(const KeyPress& press);

// The keys for the show from typed text (UTF-8): one per character that code page 437 has;
// other characters are not keys the PC keyboard could send and are left out.
std::vector<std::string> ShowKeysForText(std::string_view utf8);

}  // namespace zavro
