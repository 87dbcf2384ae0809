// The title menu's entry points: its lines' words for the page's buttons, and the key of the
// line a tap or a click lands on, for the title picture the build ships.

#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/present/TitleMenuLines.h"
#include "host/titlemenu/TitleMenu.h"
#include "web/KeptText.h"
#include "web/PageData.h"

extern "C" {

// A line a menu entry, top to bottom: its key, its name and its detail, separated by tabs.
EMSCRIPTEN_KEEPALIVE const char* zavro_title_menu_lines() {
    std::string text;
    for (const zavro::TitleMenuLine& line : zavro::kTitleMenuLines) {
        text.append(line.key).append("\t").append(line.name).append("\t").append(line.detail).append("\n");
    }
    return zavro::KeptText(std::move(text));
}

// The character code of the key of the menu line under pixel (x, y) of the 320 x 200 title
// picture; 0 off the lines, and for a title picture other than the one the build ships.
EMSCRIPTEN_KEEPALIVE int zavro_title_key_at(int x, int y) {
    const std::optional<std::string_view> key = zavro::TitleMenu::Of(zavro::PageDataFiles()).KeyAt(x, y);
    return key ? static_cast<unsigned char>(key->front()) : 0;
}

}  // extern "C"
