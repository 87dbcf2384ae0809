/*
 * Checks the key mapping applied before input reaches the show. It covers which presses become key
 * codes of their own, and how typed UTF-8 text becomes one code page 437 byte per character. It
 * also covers which presses the window keeps as its own commands, and which presses also produce
 * text. Each test walks a table of cases and tags every failed expectation with its case, so one
 * run reports all mismatches instead of stopping at the first.
 */
#include "host/window/input/KeyMapping.h"

#include <SDL_keycode.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zavro {
namespace {

// Builds the two-byte form expected for keys with no character: a zero byte, then the code, so
// Extended(72) is the bytes 0 and 72. The braced initialiser matters, because building the string
// from a C literal would stop at the zero byte.
std::string Extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// One table row: a label for failure messages, the press, and the expected key, or nullopt where
// the press must give no key because its text arrives separately.
struct PressCase {
    const char* name;
    KeyPress press;
    std::optional<std::string> key;
};

TEST(KeyMapping, KeysWithoutTextGiveTheirCodes) {
    // The third field of each press is false except in the held-arrow row, which shows a repeat
    // maps like the first press. Keypad 8 and keypad . give the same codes as up and Delete unless
    // Num Lock is on. Shift+Tab gets a code of its own rather than a tab.
    const std::vector<PressCase> cases = {
        {"Enter", {SDLK_RETURN, KMOD_NONE, false}, "\r"},
        {"keypad Enter", {SDLK_KP_ENTER, KMOD_NONE, false}, "\r"},
        {"Esc", {SDLK_ESCAPE, KMOD_NONE, false}, "\x1B"},
        {"Backspace", {SDLK_BACKSPACE, KMOD_NONE, false}, "\b"},
        {"Tab", {SDLK_TAB, KMOD_NONE, false}, "\t"},
        {"Shift+Tab", {SDLK_TAB, KMOD_LSHIFT, false}, Extended(15)},
        {"Ctrl+A", {SDLK_a, KMOD_LCTRL, false}, "\x01"},
        {"Ctrl+Z", {SDLK_z, KMOD_RCTRL, false}, "\x1A"},
        {"up", {SDLK_UP, KMOD_NONE, false}, Extended(72)},
        {"down", {SDLK_DOWN, KMOD_NONE, false}, Extended(80)},
        {"left", {SDLK_LEFT, KMOD_NONE, false}, Extended(75)},
        {"right", {SDLK_RIGHT, KMOD_NONE, false}, Extended(77)},
        {"F1", {SDLK_F1, KMOD_NONE, false}, Extended(59)},
        {"F5", {SDLK_F5, KMOD_NONE, false}, Extended(63)},
        {"F10", {SDLK_F10, KMOD_NONE, false}, Extended(68)},
        {"F11", {SDLK_F11, KMOD_NONE, false}, Extended(133)},
        {"F12", {SDLK_F12, KMOD_NONE, false}, Extended(134)},
        {"Home", {SDLK_HOME, KMOD_NONE, false}, Extended(71)},
        {"End", {SDLK_END, KMOD_NONE, false}, Extended(79)},
        {"PgUp", {SDLK_PAGEUP, KMOD_NONE, false}, Extended(73)},
        {"PgDn", {SDLK_PAGEDOWN, KMOD_NONE, false}, Extended(81)},
        {"Insert", {SDLK_INSERT, KMOD_NONE, false}, Extended(82)},
        {"Delete", {SDLK_DELETE, KMOD_NONE, false}, Extended(83)},
        {"held arrow repeats", {SDLK_UP, KMOD_NONE, true}, Extended(72)},
        {"keypad 8 without Num Lock", {SDLK_KP_8, KMOD_NONE, false}, Extended(72)},
        {"keypad . without Num Lock", {SDLK_KP_PERIOD, KMOD_NONE, false}, Extended(83)},
        // Printable keys and the keypad's digits under Num Lock come as typed text instead.
        {"keypad 8 with Num Lock", {SDLK_KP_8, KMOD_NUM, false}, std::nullopt},
        {"digit", {SDLK_1, KMOD_NONE, false}, std::nullopt},
        {"letter", {SDLK_a, KMOD_NONE, false}, std::nullopt},
        {"space", {SDLK_SPACE, KMOD_NONE, false}, std::nullopt},
        {"Shift alone", {SDLK_LSHIFT, KMOD_LSHIFT, false}, std::nullopt},
    };
    for (const PressCase& c : cases) EXPECT_EQ(ShowKeyForPress(c.press), c.key) << c.name;
}

TEST(KeyMapping, TypedTextGivesOneKeyPerCharacterInCodePage437) {
    // Each row pairs UTF-8 input with the keys it must produce, one single-byte string per
    // character. So the two-byte é yields one key, while the three-byte € yields none, and the
    // characters around a dropped one are still kept.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"0", {"0"}},
        {"6", {"6"}},
        {"A", {"A"}},
        {"a", {"a"}},
        {" ", {" "}},
        {"~", {"~"}},
        {"12", {"1", "2"}},
        {"\xC3\xA9", {"\x82"}},    // é
        {"\xC3\x9C", {"\x9A"}},    // Ü
        {"\xC2\xA3", {"\x9C"}},    // £
        {"\xE2\x82\xAC", {}},      // € is not in code page 437
        {"\xE2\x98\xBA", {}},      // ☺ is a glyph of code 1, which no key types
        {"\xF0\x9F\x98\x80", {}},  // emoji
        {"a\xFF"
         "b",
         {"a", "b"}},  // a stray byte is skipped
    };
    for (const auto& [text, keys] : cases) EXPECT_EQ(ShowKeysForText(text), keys) << text;
}

TEST(KeyMapping, WindowKeysStayWithTheWindow) {
    // Repeats of a press the window acts on give Ignore, not None, keeping a held key apart from a
    // press the window leaves alone. Shift, Caps Lock or Num Lock leave P, M and F9 as commands,
    // but Ctrl, Alt or the GUI key make them None. Alt+F4 and a plain F10 are not the window's.
    const std::vector<std::pair<KeyPress, WindowCommand>> cases = {
        {{SDLK_RETURN, KMOD_LALT, false}, WindowCommand::ToggleFullscreen},
        {{SDLK_KP_ENTER, KMOD_RALT, false}, WindowCommand::ToggleFullscreen},
        {{SDLK_RETURN, KMOD_LALT, true}, WindowCommand::Ignore},
        {{SDLK_c, KMOD_LCTRL, false}, WindowCommand::Quit},
        {{SDLK_RETURN, KMOD_NONE, false}, WindowCommand::None},
        {{SDLK_c, KMOD_NONE, false}, WindowCommand::None},
        {{SDLK_F4, KMOD_LALT, false}, WindowCommand::None},
        {{SDLK_F11, KMOD_NONE, false}, WindowCommand::ToggleFullscreen},
        {{SDLK_F11, KMOD_NONE, true}, WindowCommand::Ignore},
        {{SDLK_F11, KMOD_LCTRL, false}, WindowCommand::None},
        {{SDLK_PAUSE, KMOD_NONE, false}, WindowCommand::TogglePause},
        {{SDLK_p, KMOD_NONE, false}, WindowCommand::TogglePause},
        {{SDLK_p, KMOD_LSHIFT | KMOD_CAPS, false}, WindowCommand::TogglePause},
        {{SDLK_p, KMOD_NONE, true}, WindowCommand::Ignore},
        {{SDLK_p, KMOD_LCTRL, false}, WindowCommand::None},
        {{SDLK_p, KMOD_LALT, false}, WindowCommand::None},
        {{SDLK_m, KMOD_NUM, false}, WindowCommand::ToggleMute},
        {{SDLK_m, KMOD_NONE, true}, WindowCommand::Ignore},
        {{SDLK_m, KMOD_RGUI, false}, WindowCommand::None},
        {{SDLK_0, KMOD_NONE, false}, WindowCommand::None},
        {{SDLK_6, KMOD_NONE, false}, WindowCommand::None},
        {{SDLK_SPACE, KMOD_NONE, false}, WindowCommand::None},
        {{SDLK_F12, KMOD_NONE, false}, WindowCommand::Screenshot},
        {{SDLK_F12, KMOD_NONE, true}, WindowCommand::Ignore},
        {{SDLK_F9, KMOD_NONE, false}, WindowCommand::ToggleRecording},
        {{SDLK_F9, KMOD_NUM, false}, WindowCommand::ToggleRecording},
        {{SDLK_F9, KMOD_NONE, true}, WindowCommand::Ignore},
        {{SDLK_F9, KMOD_LALT, false}, WindowCommand::None},
        {{SDLK_F10, KMOD_NONE, false}, WindowCommand::None},
    };
    for (const auto& [press, command] : cases) {
        // The raw key code and modifier mask are logged because these rows carry no label.
        EXPECT_EQ(WindowCommandFor(press), command) << press.keycode << " with " << press.modifiers;
    }
}

// The text a kept key types must not reach the show either: the window drops the text that
// follows such a press.
TEST(KeyMapping, KnowsWhichPressesAlsoTypeText) {
    // A repeated Shift+M still counts as typing text, while Ctrl or Alt with a letter, F11, Pause
    // and Alt+Enter do not.
    const std::vector<std::pair<KeyPress, bool>> cases = {
        {{SDLK_p, KMOD_NONE, false}, true},      {{SDLK_m, KMOD_LSHIFT, true}, true},
        {{SDLK_SPACE, KMOD_NONE, false}, true},  {{SDLK_p, KMOD_LCTRL, false}, false},
        {{SDLK_m, KMOD_LALT, false}, false},     {{SDLK_F11, KMOD_NONE, false}, false},
        {{SDLK_PAUSE, KMOD_NONE, false}, false}, {{SDLK_RETURN, KMOD_LALT, false}, false},
    };
    for (const auto& [press, types] : cases) {
        EXPECT_EQ(PressTypesText(press), types) << press.keycode << " with " << press.modifiers;
    }
}

}  // namespace
}  // namespace zavro
