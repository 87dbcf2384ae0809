#pragma once

// How the page's keys become what the show's ReadKey returns, as the window maps its keys: a
// character key as its one-character code page 437 text, a key without a character (cursor
// and function keys) as code 0 followed by its PC scan code. Keys are named as the browser
// names them (KeyboardEvent.key).

#include <optional>
#include <string>
#include <string_view>

namespace zavro {

struct BrowserKeyPress {
    std::string_view key;  // KeyboardEvent.key: "a", "Enter", "ArrowUp", "F1", ...
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
    bool altGraph = false;  // the key typed its character with AltGr
};

// The key for the show, or nothing for a key the PC keyboard could not send.
std::optional<std::string> ShowKeyForBrowserKey(const BrowserKeyPress& press);

}  // namespace zavro
