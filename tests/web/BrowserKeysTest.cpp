/*
 * Checks, table by table, that ShowKeyForBrowserKey turns a browser key press into the bytes the
 * show reads from the window, and into nothing for presses the show has no key for; each case is
 * labelled by its name, and later cases still run after one fails.
 */
#include "web/BrowserKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zavro {
namespace {

// Built from two chars in braces so the leading zero byte is kept; building it from a C string
// would stop at that byte and give an empty string. Extended(72), for example, is the two bytes 0
// and 72.
std::string Extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

struct KeyCase {
    const char* name;
    BrowserKeyPress press;
    // std::nullopt means the press must give no key at all, which is not the same as an empty
    // string.
    std::optional<std::string> key;
};

// The page's keys reach the show as the window's do.
TEST(BrowserKeys, KeysGiveWhatTheWindowGives) {
    // Ctrl with a letter gives a control code whatever the Shift state, while Ctrl and Alt
    // together with altGraph set still give the typed character.
    const std::vector<KeyCase> cases = {
        {"Enter", {.key = "Enter"}, "\r"},
        {"Esc", {.key = "Escape"}, "\x1B"},
        {"Backspace", {.key = "Backspace"}, "\b"},
        {"Tab", {.key = "Tab"}, "\t"},
        {"Shift+Tab", {.key = "Tab", .shift = true}, Extended(15)},
        {"up", {.key = "ArrowUp"}, Extended(72)},
        {"down", {.key = "ArrowDown"}, Extended(80)},
        {"left", {.key = "ArrowLeft"}, Extended(75)},
        {"right", {.key = "ArrowRight"}, Extended(77)},
        {"Home", {.key = "Home"}, Extended(71)},
        {"End", {.key = "End"}, Extended(79)},
        {"PgUp", {.key = "PageUp"}, Extended(73)},
        {"PgDn", {.key = "PageDown"}, Extended(81)},
        {"Insert", {.key = "Insert"}, Extended(82)},
        {"Delete", {.key = "Delete"}, Extended(83)},
        {"F1", {.key = "F1"}, Extended(59)},
        {"F10", {.key = "F10"}, Extended(68)},
        {"F11", {.key = "F11"}, Extended(133)},
        {"F12", {.key = "F12"}, Extended(134)},
        {"digit", {.key = "1"}, "1"},
        {"shifted letter", {.key = "A", .shift = true}, "A"},
        {"space", {.key = " "}, " "},
        {"code page 437 letter", {.key = "\xC3\xA9"}, "\x82"},
        {"AltGr character", {.key = "@", .ctrl = true, .alt = true, .altGraph = true}, "@"},
        {"Ctrl+A", {.key = "a", .ctrl = true}, "\x01"},
        {"Ctrl+Shift+Z", {.key = "Z", .ctrl = true, .shift = true}, "\x1A"},
        {"Ctrl+digit", {.key = "1", .ctrl = true}, std::nullopt},
        {"Alt+letter", {.key = "a", .alt = true}, std::nullopt},
        {"Meta+letter", {.key = "a", .meta = true}, std::nullopt},
        {"character outside code page 437", {.key = "\xE2\x82\xAC"}, std::nullopt},
        {"Shift alone", {.key = "Shift", .shift = true}, std::nullopt},
        {"dead key", {.key = "Dead"}, std::nullopt},
        {"empty", {.key = ""}, std::nullopt},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(ShowKeyForBrowserKey(c.press), c.key) << c.name;
}

}  // namespace
}  // namespace zavro
