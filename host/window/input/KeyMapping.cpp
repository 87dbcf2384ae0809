/*
 * Turns SDL key presses and typed text into either the window's own commands or the show's key
 * strings. Presses are checked against short lookup tables that Find searches linearly. A
 * character key gives one code page 437 byte, and any other key goes through ExtendedKey with its
 * PC scan code. Typed UTF-8 is decoded one code point at a time and converted to code page 437.
 */
#include "host/window/input/KeyMapping.h"

#include <SDL_keycode.h>

#include <array>
#include <utility>

#include "host/present/Cp437.h"
#include "host/present/PcKeys.h"

namespace zavro {
namespace {

using namespace pc_keys;

// Keys with no character, each given to the show as ExtendedKey of its scan code; F1 to F10 go
// through FunctionKey, while F11 and F12 have their own constants.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 22> kScanCodes = {{
    {SDLK_UP, kUp},
    {SDLK_DOWN, kDown},
    {SDLK_LEFT, kLeft},
    {SDLK_RIGHT, kRight},
    {SDLK_HOME, kHome},
    {SDLK_END, kEnd},
    {SDLK_PAGEUP, kPageUp},
    {SDLK_PAGEDOWN, kPageDown},
    {SDLK_INSERT, kInsert},
    {SDLK_DELETE, kDelete},
    {SDLK_F1, FunctionKey(1)},
    {SDLK_F2, FunctionKey(2)},
    {SDLK_F3, FunctionKey(3)},
    {SDLK_F4, FunctionKey(4)},
    {SDLK_F5, FunctionKey(5)},
    {SDLK_F6, FunctionKey(6)},
    {SDLK_F7, FunctionKey(7)},
    {SDLK_F8, FunctionKey(8)},
    {SDLK_F9, FunctionKey(9)},
    {SDLK_F10, FunctionKey(10)},
    {SDLK_F11, kF11},
    {SDLK_F12, kF12},
}};

// Without Num Lock the keypad is the cursor block; with it, its digits arrive as typed text.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 10> kKeypadScanCodes = {{
    {SDLK_KP_8, kUp},
    {SDLK_KP_2, kDown},
    {SDLK_KP_4, kLeft},
    {SDLK_KP_6, kRight},
    {SDLK_KP_7, kHome},
    {SDLK_KP_1, kEnd},
    {SDLK_KP_9, kPageUp},
    {SDLK_KP_3, kPageDown},
    {SDLK_KP_0, kInsert},
    {SDLK_KP_PERIOD, kDelete},
}};

// Keys that type a control character, given as that single byte; both Enter keys give kEnter.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 5> kCharacterKeys = {{
    {SDLK_RETURN, kEnter},
    {SDLK_KP_ENTER, kEnter},
    {SDLK_ESCAPE, kEscape},
    {SDLK_BACKSPACE, kBackspace},
    {SDLK_TAB, kTab},
}};

// True when any bit of `modifier` is set, so KMOD_CTRL matches either the left or the right Ctrl.
bool Held(const KeyPress& press, SDL_Keymod modifier) { return (press.modifiers & modifier) != 0; }

bool IsEnter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

// Returns the first entry whose key matches, or null when none does.
template <typename Table>
auto Find(const Table& table, SDL_Keycode key) -> const typename Table::value_type* {
    for (const auto& entry : table) {
        if (entry.first == key) return &entry;
    }
    return nullptr;
}

}  // namespace

WindowCommand WindowCommandFor(const KeyPress& press) {
    // Checked before everything else and returned before the repeat filter, so a held Ctrl+C still
    // gives Quit, whatever other modifiers are held.
    if (press.keycode == SDLK_c && Held(press, KMOD_CTRL)) return WindowCommand::Quit;
    // Only Ctrl, Alt and the logo key count here; Shift and the lock keys leave a press plain.
    const bool plain = !Held(press, static_cast<SDL_Keymod>(KMOD_CTRL | KMOD_ALT | KMOD_GUI));
    WindowCommand command = WindowCommand::None;
    // Alt+Enter is accepted on either Enter key, even with other modifiers held.
    if ((IsEnter(press.keycode) && Held(press, KMOD_ALT)) || (press.keycode == SDLK_F11 && plain)) {
        command = WindowCommand::ToggleFullscreen;
    } else if (press.keycode == SDLK_PAUSE || (press.keycode == SDLK_p && plain)) {
        command = WindowCommand::TogglePause;
    } else if (press.keycode == SDLK_m && plain) {
        command = WindowCommand::ToggleMute;
    } else if (press.keycode == SDLK_F12 && plain) {
        command = WindowCommand::Screenshot;
    } else if (press.keycode == SDLK_F9 && plain) {
        command = WindowCommand::ToggleRecording;
    }
    // An auto-repeat of a command key becomes Ignore, so it neither repeats the command nor
    // reaches the show; a repeat of any other key stays None.
    return command != WindowCommand::None && press.repeat ? WindowCommand::Ignore : command;
}

bool PressTypesText(const KeyPress& press) {
    // SDL gives printable ASCII keys their character as keycode, so this range covers space up to
    // '~'.
    return press.keycode >= SDLK_SPACE && press.keycode < SDLK_DELETE &&
           !Held(press, static_cast<SDL_Keymod>(KMOD_CTRL | KMOD_ALT | KMOD_GUI));
}

std::optional<std::string> ShowKeyForPress(const KeyPress& press) {
    const SDL_Keycode key = press.keycode;
    // Tested before the table, since otherwise Shift+Tab would give plain Tab.
    if (key == SDLK_TAB && Held(press, KMOD_SHIFT)) return ExtendedKey(kShiftTab);
    if (const auto* character = Find(kCharacterKeys, key)) return std::string(1, static_cast<char>(character->second));
    // Ctrl+A gives 1 and Ctrl+Z gives 26; with Alt also held the press gives nothing.
    if (key >= SDLK_a && key <= SDLK_z && Held(press, KMOD_CTRL) && !Held(press, KMOD_ALT)) {
        return std::string(1, static_cast<char>(key - SDLK_a + 1));
    }
    if (const auto* scan = Find(kScanCodes, key)) return ExtendedKey(scan->second);
    // With Num Lock on, keypad keys give nothing here and their digits come through
    // ShowKeysForText.
    if (!Held(press, KMOD_NUM)) {
        if (const auto* scan = Find(kKeypadScanCodes, key)) return ExtendedKey(scan->second);
    }
    return std::nullopt;
}

std::vector<std::string> ShowKeysForText(std::string_view utf8) {
    std::vector<std::string> keys;
    while (!utf8.empty()) {
        // Each call must shorten utf8, even when it yields nothing, or this loop never ends.
        const auto character = TakeUtf8CodePoint(utf8);
        if (!character) continue;
        const auto code = Cp437FromUnicode(*character);
        // The glyphs of the control codes are no characters a key types.
        if (code && *code >= ' ' && *code != 0x7F) keys.emplace_back(1, static_cast<char>(*code));
    }
    return keys;
}

}  // namespace zavro
